#pragma once
// Headers nearly every window, control and component includes, compiled once for the
// whole tree when the build uses precompiled headers (QUILLMARK_PCH). Sources still
// include what they use.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/PrecompiledCore.h"
