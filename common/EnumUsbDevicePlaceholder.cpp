/*
 * Answers -1 for any index and leaves the buffer untouched.
 */
#include "common/EnumUsbDevicePlaceholder.h"

int EnumUsbDevicePlaceholder(int, char*, int)
{
    return -1;
}
