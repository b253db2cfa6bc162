/*
 * Keeps a column of radio buttons in step with a QButtonGroup whose button ids are the places in
 * items_, so reading, setting and laying out the choice all go by one index.
 */
#include "app/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    buttons_->setExclusive(true);
    for (const QString& text : items) {
        auto* button = new QRadioButton(text, this);
        buttons_->addButton(button, static_cast<int>(items_.size()));
        items_.push_back(button);
    }
    // idClicked follows a click, not setChecked, so setItemIndex changes the choice without
    // raising clicked.
    connect(buttons_, &QButtonGroup::idClicked, this, &TRadioGroup::clicked);
}

int TRadioGroup::ItemIndex() const {
    return buttons_->checkedId();
}

void TRadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < itemCount()) {
        items_.at(index)->setChecked(true);
        return;
    }
    // An exclusive group keeps one button on; let go of it to clear the choice.
    buttons_->setExclusive(false);
    if (QAbstractButton* chosen = buttons_->checkedButton())
        chosen->setChecked(false);
    buttons_->setExclusive(true);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    arrangeItems();
}

void TRadioGroup::arrangeItems() {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect area =
        style()
            ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this)
            .adjusted(6, 0, -2, -2);
    const int count = itemCount();
    for (int i = 0; i < count; ++i) {
        // Both edges are rounded from the whole height, so no pixel is lost: 100 pixels over 3
        // items give edges 0, 33, 66 and 100, hence heights 33, 33 and 34.
        const int top = area.top() + area.height() * i / count;
        const int bottom = area.top() + area.height() * (i + 1) / count;
        items_.at(i)->setGeometry(area.left(), top, area.width(), bottom - top);
    }
}
