// Stands in for the USB enumeration until the USB device layer exists: there is never a device.
#pragma once

int EnumUsbDevicePlaceholder(int index, char* buffer, int size);
