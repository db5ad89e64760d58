#pragma once

#include <QCheckBox>
#include <QtGlobal>

namespace tovik::ui {

// The signal a check box sends when its state changes. Qt 6.7 sends the state
// as a Qt::CheckState and deprecates the older signal, which sends it as an
// int; both arrive as a QVariant that toInt() reads.
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
inline constexpr auto checkStateChanged = &QCheckBox::checkStateChanged;
#else
inline constexpr auto checkStateChanged = &QCheckBox::stateChanged;
#endif

} // namespace tovik::ui
