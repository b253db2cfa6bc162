/*
 * Shows a list of problem messages in a small modeless dialog, cut to fit the screen, with a
 * second window for the full list. setProblems keeps a copy of the problems and fills the labels
 * from it; showAll later reads that same copy, so both windows describe one set. The second window
 * exists only while it is open, and new problems arriving meanwhile are written into it as well.
 */
#include "app/RangeProblemsNotice.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Wide enough for a file name, a line and the start of the bad text.
constexpr int kLineWidth = 600;

// Falls back from the widget's own screen to the primary one, then to a fixed 1024 x 768, so the
// size sums below always have an area to work with.
QRect screenArea(const QWidget* widget) {
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

TRangeProblemsNotice::TRangeProblemsNotice(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RangeProblemsBox"));
    setWindowTitle(QStringLiteral("Range files"));
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize));
    auto* header = new QLabel(QStringLiteral("Some entries of the range files cannot be used; "
                                             "their charts show the built-in ranges."),
                              this);
    header->setWordWrap(true);
    list_ = new QLabel(this);
    list_->setObjectName(QStringLiteral("ProblemList"));
    // Messages can quote text from a file; as plain text, anything in them that looks like markup
    // is shown literally.
    list_->setTextFormat(Qt::PlainText);
    list_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    more_ = new QLabel(this);
    more_->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    showAll_ = buttons->addButton(QStringLiteral("Show all..."), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::close);
    connect(showAll_, &QPushButton::clicked, this, &TRangeProblemsNotice::showAll);

    auto* text = new QVBoxLayout;
    text->addWidget(header);
    text->addWidget(list_);
    text->addWidget(more_);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog keeps to its layout's size hint, so it grows and shrinks with the list and cannot
    // be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Twenty, or fewer where the screen is too low for them.
int TRangeProblemsNotice::listedCount() const {
    const int lineHeight = QFontMetrics(list_->font()).lineSpacing();
    const int room = (screenArea(this).height() - 200) / std::max(lineHeight, 1);
    // With 16-pixel lines, a height of 768 has room for 35 and gives 20, while 400 gives 12. The
    // lower bound keeps one line even when the room is zero or negative.
    return std::clamp(room, 1, kListed);
}

void TRangeProblemsNotice::setProblems(const Problems& problems) {
    problems_ = problems;
    const QFontMetrics metrics(list_->font());
    const int width = std::min(kLineWidth, screenArea(this).width() - 150);
    const int listed = std::min<int>(listedCount(), problems.messages.size());
    QStringList lines;
    for (int i = 0; i < listed; ++i)
        lines << metrics.elidedText(problems.messages[i], Qt::ElideRight, width);
    list_->setText(lines.join(u'\n'));
    // When every message is listed, the tooltip gives the wording that eliding may have cut, up to
    // 4000 characters.
    list_->setToolTip(listed < problems.messages.size() || problems.unlisted
                          ? QString()
                          : problems.messages.join(u'\n').left(4000));
    QSet<QString> files;
    for (int i = listed; i < problems.messages.size(); ++i) {
        // Needs one entry in files for each message, at the same index. The set counts a file once
        // however many of the remaining messages name it.
        for (const QString& file : problems.files[i])
            files.insert(file);
    }
    // With 25 messages, 20 listed and 3 unlisted, this gives 25 - 20 + 3 = 8.
    const int more = int(problems.messages.size()) - listed + problems.unlisted;
    const int moreFiles = int(files.size());
    more_->setText(more == 0 ? QString()
                             : QStringLiteral("and %1 more in %2 %3")
                                   .arg(more)
                                   .arg(moreFiles)
                                   .arg(moreFiles == 1 ? "file" : "files"));
    more_->setVisible(more > 0);
    showAll_->setVisible(more > 0 || listed < problems.messages.size());
    // Null once the full list has been closed, so an update refreshes an open window but never
    // opens one.
    if (allList_)
        showAll();
}

QString TRangeProblemsNotice::shownText() const {
    return more_->text().isEmpty() ? list_->text() : list_->text() + u'\n' + more_->text();
}

void TRangeProblemsNotice::showAll() {
    if (!allWindow_) {
        allWindow_ = new QDialog(this);
        allWindow_->setObjectName(QStringLiteral("AllRangeProblems"));
        allWindow_->setWindowTitle(QStringLiteral("Range file problems"));
        // Closing deletes the window and its child list, which clears both QPointers; the next
        // showAll then builds them afresh.
        allWindow_->setAttribute(Qt::WA_DeleteOnClose);
        allList_ = new QPlainTextEdit(allWindow_);
        allList_->setReadOnly(true);
        allList_->setLineWrapMode(QPlainTextEdit::NoWrap);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, allWindow_);
        connect(buttons, &QDialogButtonBox::rejected, allWindow_.data(), &QDialog::close);
        auto* layout = new QVBoxLayout(allWindow_);
        layout->addWidget(allList_);
        layout->addWidget(buttons);
        const QRect area = screenArea(this);
        allWindow_->resize(std::min(900, area.width() * 4 / 5),
                           std::min(600, area.height() * 4 / 5));
    }
    QString all = problems_.messages.join(u'\n');
    if (problems_.unlisted)
        all += QStringLiteral("\n(and %1 more problems in files that have too many to list)")
                   .arg(problems_.unlisted);
    allList_->setPlainText(all);
    allWindow_->show();
    allWindow_->raise();
}
