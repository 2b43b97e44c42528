/*
 * Plays a scripted calculator on the master side of a pseudo-terminal whose slave side the library
 * opens as a serial port, found through an environment variable. Poll is one turn: it feeds the
 * received bytes to the script, runs it, writes what it wants sent and hangs up if asked. The
 * turns come either from the caller's thread or from the thread of Start, and both work on the
 * same script and descriptors, so Stop must join that thread before others touch them.
 */
#include "tests/support/PtyCalculator.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace {
// Bytes waiting to be read on the descriptor, or -1 when it cannot be asked, for instance because
// it is closed.
int Queued(int fd)
{
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}
} // namespace

ScopedComPorts::ScopedComPorts()
{
    for (int n = 1; n <= 9; ++n) {
        const std::string variable = "KES_COM" + std::to_string(n);
        if (const char* value = std::getenv(variable.c_str())) {
            m_had[n] = true;
            // Copied into a string, because the setenv below may invalidate the pointer getenv
            // returned.
            m_saved[n] = value;
        }
        ::setenv(variable.c_str(), "/nonexistent/kes-unmapped-port", 1);
    }
}

ScopedComPorts::~ScopedComPorts()
{
    for (int n = 1; n <= 9; ++n) {
        const std::string variable = "KES_COM" + std::to_string(n);
        if (m_had[n])
            ::setenv(variable.c_str(), m_saved[n].c_str(), 1);
        else
            ::unsetenv(variable.c_str());
    }
}

PtyCalculator::PtyCalculator(int comPort)
{
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal, where a
    // hang-up could signal the process.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[128] = {};
    if (::ptsname_r(m_master, name, sizeof name) != 0)
        throw std::runtime_error("no pseudo-terminal name");
    m_slavePath = name;
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_slave < 0)
        throw std::runtime_error("cannot open the pseudo-terminal");
    // Raw from the start: no echo, no line editing of the calculator's bytes.
    termios t {};
    ::tcgetattr(m_slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(m_slave, TCSANOW, &t);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);

    m_variable = "KES_COM" + std::to_string(comPort);
    // With a ScopedComPorts alive this is its placeholder path, which the destructor puts back, so
    // the two must be destroyed in reverse order of their making.
    if (const char* previous = std::getenv(m_variable.c_str())) {
        m_hadPrevious = true;
        m_previous = previous;
    }
    ::setenv(m_variable.c_str(), m_slavePath.c_str(), 1);
}

PtyCalculator::~PtyCalculator()
{
    // Joins the thread first, since its Poll still uses the descriptors closed below.
    Stop();
    if (m_hadPrevious)
        ::setenv(m_variable.c_str(), m_previous.c_str(), 1);
    else
        ::unsetenv(m_variable.c_str());
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

void PtyCalculator::Deliver(const Bytes& bytes)
{
    if (m_master < 0 || bytes.empty())
        return;
    // Counted before writing, as the library may have left earlier bytes unread: with 3 waiting
    // and 10 to send, the wait at the end is for 13.
    const int before = Queued(m_slave);
    std::size_t done = 0;
    // A terminal that takes nothing more for the hang guard's time (the library reads nothing, or it
    // reads on this very thread) stops the script instead of hanging the test.
    auto limit = std::chrono::steady_clock::now() + kHangGuard;
    while (done < bytes.size() && !m_stop) {
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += std::size_t(n);
            // Progress restarts the limit, so it bounds a stall and not the whole transfer.
            limit = std::chrono::steady_clock::now() + kHangGuard;
        } else if (std::chrono::steady_clock::now() >= limit) {
            m_script.Abort("the terminal took only " + std::to_string(done) + " of " +
                           std::to_string(bytes.size()) + " bytes to send");
            return;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    // The terminal hands the bytes over asynchronously: wait until the library's side holds them,
    // so that its next read sees them (bounded, should the library read them meanwhile).
    if (before >= 0 && !m_threaded) {
        // Skipped when threaded, because the library then reads at the same time and the count
        // might never be reached.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (Queued(m_slave) >= 0 && Queued(m_slave) < before + int(bytes.size()) &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void PtyCalculator::Poll()
{
    if (m_master >= 0) {
        unsigned char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            // The master does not block, so an empty terminal ends the loop here, as do a closed
            // line and an error.
            if (n <= 0)
                break;
            m_script.Feed(buffer, std::size_t(n));
        }
    }
    Bytes out;
    bool hangUp = false;
    m_script.Run(out, hangUp);
    // Delivered before the hang-up, since HangUpNow closes the descriptor the answers are written
    // to.
    Deliver(out);
    if (hangUp)
        HangUpNow();
}

void PtyCalculator::Drain(unsigned quietMs)
{
    Poll();
    std::size_t seen = m_script.Received().size();
    auto quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(quietMs);
    while (m_master >= 0 && std::chrono::steady_clock::now() < quietUntil) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Poll();
        if (m_script.Received().size() != seen) {
            // Newly received bytes restart the quiet period, so a slow but steady flow is still
            // taken whole.
            seen = m_script.Received().size();
            quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(quietMs);
        }
    }
}

void PtyCalculator::HangUpNow()
{
    if (m_master >= 0) {
        ::close(m_master);
        // The -1 makes later calls of Poll and Deliver pass over the terminal, and keeps the
        // destructor from closing the descriptor twice.
        m_master = -1;
    }
    // Our own terminal-side descriptor would keep the line up.
    if (m_slave >= 0) {
        ::close(m_slave);
        m_slave = -1;
    }
}

bool PtyCalculator::TerminalIsExclusive() const
{
    int exclusive = 0;
    return m_slave >= 0 && ::ioctl(m_slave, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

void PtyCalculator::Start()
{
    // The flags are set before the thread exists; a stop left from an earlier run would end its
    // loop at once.
    m_stop = false;
    m_finished = false;
    m_threaded = true;
    m_thread = std::thread([this] {
        while (!m_stop && !m_script.Done() && !m_script.Failed()) {
            Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // Set however the loop ended, whether the script was done, failed or stopped.
        m_finished = true;
    });
}

void PtyCalculator::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_threaded = false;
}

bool PtyCalculator::WaitFinished(unsigned realMs)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (std::chrono::steady_clock::now() < limit) {
        // Without a running thread there is nothing to wait for, and the script is judged as it
        // stands.
        if (!m_thread.joinable() || m_finished)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Joining first means the script is no longer being changed by the thread when its state is
    // read.
    Stop();
    return m_script.Done() || m_script.Failed();
}
