#pragma once
// Buttons chosen by their accelerator letter (Alt+R, Alt+5) do their part
// and give the focus back: the player who paints with the keyboard goes on
// painting where the focus was, without a Tab or a click first. A click or
// Tab still puts the focus on the button as ever.

#include <QList>

class QAbstractButton;
class QWidget;

void giveFocusBackAfterAccelerator(const QList<QAbstractButton*>& buttons, QWidget* home);
