#include "RawPty.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

bool openRawPty(int &master, int &slave, QString &slavePath)
{
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        master = slave = -1;
        return false;
    }
    termios settings{};
    if (tcgetattr(slave, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(slave, TCSANOW, &settings);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    slavePath = QString::fromLocal8Bit(name);
    return true;
}

void closePty(int &master, int &slave)
{
    if (slave >= 0)
        ::close(slave);
    if (master >= 0)
        ::close(master);
    master = slave = -1;
}

ServedPty::ServedPty(std::function<void()> serve)
    : m_serve(std::move(serve))
{
}

ServedPty::~ServedPty()
{
    unplug();
}

bool ServedPty::plugIn()
{
    unplug();
    if (!openRawPty(m_master, m_slave, m_slavePath))
        return false;
    m_stop = false;
    m_thread = std::thread(m_serve);
    return true;
}

void ServedPty::unplug()
{
    if (m_thread.joinable()) {
        m_stop = true;
        m_thread.join();
    }
    closePty(m_master, m_slave);
}
