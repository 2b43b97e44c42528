// Precompiled for the Qt libraries in the test build: the standard headers and the Qt classes their
// windows and dialogs use most; parsing Qt's headers is most of what compiling one of their files
// costs. Only outside headers belong here.
#pragma once

#include "platform/pch/StdPch.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
