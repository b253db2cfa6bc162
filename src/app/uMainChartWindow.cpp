// The main window as its added commands see it (app/ChartWindow.h): each
// answer is read off the window's controls, each request runs the window's
// own handler by the control it belongs to.

#include "app/ChartImage.h"
#include "app/ChartWindow.h"
#include "app/RadioGroup.h"
#include "app/SituationTree.h"
#include "app/uFormStorage.h"
#include "app/uMain.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Holds only a reference to the form, so each answer is current at the moment of the call, and the
// form must outlive this object.
class TFormMainChartWindow final : public TChartWindow {
public:
    explicit TFormMainChartWindow(TFormMain& form) : TChartWindow(&form), form_(form) {
        // Connected after the window's handlers, so that whoever follows
        // these learns of a choice once the window has acted on it.
        connect(form.EditPush, &QLineEdit::textChanged, this, &TChartWindow::stackTextChanged);
        // Both groups feed one signal that doesn't say which seat changed; a listener reads
        // heroSeat() and villainSeat() again.
        for (TRadioGroup* group : {form.RadioGroupHero, form.RadioGroupVill})
            connect(group, &TRadioGroup::clicked, this, &TChartWindow::seatsChosen);
        // The cast relies on the shortcuts being numbered from 0 without gaps, up to
        // kShortcutCount - 1.
        for (int i = 0; i < rb::kShortcutCount; ++i) {
            const auto shortcut = rb::Shortcut(i);
            // The shortcut is captured by value because the loop variable is gone by the time the
            // button is clicked.
            connect(shortcutButton(form, shortcut), &QPushButton::clicked, this,
                    [this, shortcut] { emit shortcutPressed(shortcut); });
        }
    }

    QWidget& window() override { return form_; }
    TChartImage& picture() override { return *form_.cxImageChart; }
    TShownChart& shownChart() override { return *form_.shownChart(); }
    TAnchoredArea& clientArea() override { return *form_.ClientArea(); }
    QMenuBar& menuBar() override { return *form_.MainMenu1; }
    QMenu& chartMenu() override { return *form_.mChart; }

    // Null until FormCreate has run and again after FormClose; during closeQuery the engine still
    // exists.
    rb::TPockerObject* engine() const override { return PockerObject; }
    QString programFolder() const override { return form_.ProgramFolder(); }
    // Drops the file name and leaves no delimiter at the end: "/a/b/storage.cfg" gives "/a/b".
    QString storageFolder() const override {
        return QFileInfo(form_.JvFormStorageMain->FileName()).absolutePath();
    }
    // A part added after Restore() has run is still saved, but its restore function is not called
    // in this run.
    void keepInStorage(TStoredPart part) override {
        form_.JvFormStorageMain->addPart(std::move(part));
    }

    // Read back from the label because asking the engine would draw a new number; 0 when the label
    // holds no number.
    int randomNumber() const override {
        bool ok = false;
        const int number = form_.LabelRnd->text().toInt(&ok);
        return ok ? number : 0;
    }
    QString stackText() const override { return form_.EditPush->text(); }
    int heroSeat() const override { return form_.RadioGroupHero->ItemIndex(); }
    int villainSeat() const override { return form_.RadioGroupVill->ItemIndex(); }
    int selectedNodeId() const override {
        const QTreeWidgetItem* node = form_.TreeViewAction->selectedNode();
        return node ? TSituationTree::nodeId(node) : -1;
    }

    // An id that no node carries leaves the selection as it is.
    void selectNode(int nodeId) override { form_.SelectNodeById(nodeId); }
    // The seat must be an index the group has, as the item is used unchecked.
    void chooseHeroSeat(int seat) override { form_.RadioGroupHero->item(seat)->click(); }
    void chooseVillainSeat(int seat) override { form_.RadioGroupVill->item(seat)->click(); }
    void pressShortcut(rb::Shortcut shortcut) override { shortcutButton(form_, shortcut)->click(); }
    void showShortcutPressed(rb::Shortcut shortcut, bool pressed) override {
        QPushButton* button = shortcutButton(form_, shortcut);
        // Qt ignores setChecked on a button that is not checkable, so this comes first. setChecked
        // emits no clicked signal, so the shortcut itself does not run.
        button->setCheckable(true);
        button->setChecked(pressed);
    }
    void drawRandomNumber() override { form_.ShowRandomNumber(); }

private:
    TFormMain& form_;
};

} // namespace

TChartWindow* newChartWindow(TFormMain& form) {
    return new TFormMainChartWindow(form);
}

QPushButton* shortcutButton(const TFormMain& form, rb::Shortcut shortcut) {
    switch (shortcut) {
    case rb::Shortcut::RFI:
        return form.ButtonRFI;
    case rb::Shortcut::Isolate:
        return form.ButtonIsolate;
    case rb::Shortcut::Call:
        return form.ButtonCall;
    case rb::Shortcut::ThreeBet:
        return form.Button3bet;
    case rb::Shortcut::Call3bet:
        return form.ButtonCall3bet;
    case rb::Shortcut::FourBet:
        return form.Button4bet;
    }
    // Reached only by a value outside the enumeration; the callers here use the result without a
    // null check.
    return nullptr;
}
