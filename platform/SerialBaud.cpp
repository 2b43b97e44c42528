// Baud rates without a Bnnn constant go through the kernel's termios2 interface, which cannot share
// a source file with <termios.h>.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SetSerialCustomBaud(int fd, unsigned baud);

bool SetSerialCustomBaud(int fd, unsigned baud)
{
    struct termios2 t {};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return false;
    t.c_cflag &= ~CBAUD;
    t.c_cflag |= BOTHER;
    t.c_cflag &= ~(CBAUD << IBSHIFT);
    t.c_cflag |= BOTHER << IBSHIFT;
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    if (::ioctl(fd, TCSETS2, &t) != 0)
        return false;
    struct termios2 check {};
    if (::ioctl(fd, TCGETS2, &check) != 0)
        return false;
    // A port may round the rate a little; a rate far off is a refusal.
    const unsigned got = check.c_ospeed;
    const unsigned diff = got > baud ? got - baud : baud - got;
    return got != 0 && diff * 50 <= baud;
}
