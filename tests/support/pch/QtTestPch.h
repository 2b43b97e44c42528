// Precompiled for the test programs that drive windows: the test headers plus the Qt classes
// those tests use most (parsing Qt's headers is most of what compiling a window test costs).
#pragma once

#include "tests/support/pch/TestPch.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

// Only the programs that link Qt's test library see its headers.
#if __has_include(<QTest>)
#include <QTest>
#endif
