// The application object of one test, unless another test made one already; it ends with the test,
// after the test's widgets.
#pragma once
#include <QApplication>
#include <memory>

class QtTestApplication {
public:
    QtTestApplication()
    {
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }

private:
    int m_argc = 1;
    char m_name[11] = "KesQtTests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};
