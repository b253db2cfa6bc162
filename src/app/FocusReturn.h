#pragma once
// Buttons chosen by their accelerator letter (Alt+F, Alt+5) do their part
// and leave the focus where it was: the player who paints with the keyboard
// goes on painting on the grid, without a Tab or a click first. A click or
// Tab still puts the focus on the button as ever.

#include <QList>

class QAbstractButton;

void keepFocusOnAccelerator(const QList<QAbstractButton*>& buttons);
