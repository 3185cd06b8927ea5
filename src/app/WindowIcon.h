#pragma once

#include <QIcon>

// The menu entry's icon in every size the program carries (packaging/window-icon), for the window
// and task switchers.
QIcon windowIcon();
