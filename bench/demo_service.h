#pragma once

#include <QProcess>
#include <QTemporaryDir>

// The demo service on the address the application is built for, with a session stored for the
// demo account, for as long as it lives.
class DemoService
{
public:
    DemoService();
    ~DemoService();

    bool ready() const { return m_ready; }

private:
    QTemporaryDir m_dir;
    QProcess m_service;
    bool m_ready = false;
};
