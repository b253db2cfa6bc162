#pragma once
// A captioned group of radio buttons in one column, spread evenly over the
// group's height. ItemIndex is the chosen item's place, -1 while none is
// chosen; clicked is raised whenever the player chooses an item, also the
// one already chosen.

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const { return items_.at(index); }
    int itemCount() const { return static_cast<int>(items_.size()); }

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeItems();

    QButtonGroup* buttons_;
    std::vector<QRadioButton*> items_;
};
