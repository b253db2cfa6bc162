/*
 * A one-column tree built from a flat list of rows, which remembers its selected node apart from
 * Qt's own selection. Mouse, keys, selectNode and the closing of groups all change Qt's selection,
 * and selectionChanged compares the result with the remembered index and emits selectionMoved only
 * for a different node. Closing a group over the selected node moves the selection up to that
 * group through the same path. The painting of branches and highlight is separate and starts from
 * a palette saved at construction.
 */
#include "app/SituationTree.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOption>

TSituationTree::TSituationTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setUniformRowHeights(true);
    setAnimated(false);
    // Saved before the first showSelectionHighlight, which replaces the widget's palette. Every
    // later highlight is computed from this copy; mixing from the current palette would make the
    // colour paler with each loss of focus.
    focusedPalette_ = palette();
    showSelectionHighlight(false);
    // A group closed by its button or by the Left key.
    connect(this, &QTreeView::collapsed, this, &TSituationTree::keepSelectionVisible);
}

TSituationTree::~TSituationTree() = default;

void TSituationTree::loadNodes(std::span<const rb::TreeNodeRow> rows) {
    // Silences what the tree itself emits, selectionMoved included, until the function returns.
    // The model is an object of its own and still tells the view about the new rows.
    const QSignalBlocker quiet(this);
    clear();
    nodes_.clear();
    nodes_.reserve(rows.size());
    for (const rb::TreeNodeRow& row : rows) {
        // A parent is an index into the rows already read, so a row must come after its parent;
        // otherwise at() throws. Parents -1, 0, 0, 2 give a root with two children and a
        // grandchild under the second.
        auto* node =
            row.parent < 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(nodes_.at(row.parent));
        node->setText(0, QString::fromLatin1(row.text));
        node->setData(0, kNodeIdRole, row.id);
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        nodes_.push_back(node);
    }
    // With nothing remembered, the first node chosen after loading counts as a change and is
    // reported.
    selected_ = QPersistentModelIndex();
}

int TSituationTree::nodeId(const QTreeWidgetItem* node) {
    return node->data(0, kNodeIdRole).toInt();
}

QTreeWidgetItem* TSituationTree::selectedNode() const {
    // The persistent index follows its node when rows move and turns invalid when the node is
    // deleted, so a stale pointer is not handed out.
    return selected_.isValid() ? itemFromIndex(selected_) : nullptr;
}

void TSituationTree::selectNode(QTreeWidgetItem* node) {
    // The node must not be null, since its parents are walked on either path. Choosing the
    // selected node again emits nothing.
    if (node == selectedNode()) {
        if (closedGroupAbove(node))
            reveal(node);
        return;
    }
    setCurrentItem(node);
    reveal(node);
}

void TSituationTree::reveal(QTreeWidgetItem* node) {
    // Opens the ancestors only; the node's own open or closed state stays as it is.
    for (QTreeWidgetItem* group = node->parent(); group; group = group->parent())
        group->setExpanded(true);
    scrollToItem(node);
}

void TSituationTree::collapseGroups() {
    // With everything closed, the group found above a nested selection is its top-level ancestor.
    // A selected top-level node has no group above it and stays selected.
    collapseAll();
    keepSelectionVisible();
}

QTreeWidgetItem* TSituationTree::closedGroupAbove(QTreeWidgetItem* node) const {
    // The walk goes upwards and overwrites, so the last closed group met is the highest. With A
    // open and B and C closed in A > B > C > node, C is noted first and then replaced by B.
    QTreeWidgetItem* highest = nullptr;
    for (QTreeWidgetItem* group = node->parent(); group; group = group->parent()) {
        if (!group->isExpanded())
            highest = group;
    }
    return highest;
}

void TSituationTree::keepSelectionVisible() {
    QTreeWidgetItem* selected = selectedNode();
    // Does nothing when no node is selected or the group just closed lies elsewhere. Otherwise
    // setCurrentItem leads to selectionChanged, so listeners hear of the move to the group.
    if (QTreeWidgetItem* group = selected ? closedGroupAbove(selected) : nullptr)
        setCurrentItem(group);
}

int TSituationTree::visibleNodeCount() const {
    int count = 0;
    // itemBelow steps through rows whose groups are open, whether or not they are scrolled into
    // view. An empty tree has no first item and gives 0.
    for (QTreeWidgetItem* node = topLevelItem(0); node; node = itemBelow(node))
        ++count;
    return count;
}

void TSituationTree::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
    QTreeWidget::selectionChanged(selected, deselected);
    // The arguments hold only what changed, so the full selection is asked for. When it is empty
    // the remembered node is kept.
    const QModelIndexList now = selectionModel()->selectedIndexes();
    if (now.isEmpty() || now.first() == selected_)
        return;
    // Stored before the signal, so that a slot calling selectedNode() gets the new node and one
    // calling selectNode() with it does not report it again.
    selected_ = now.first();
    emit selectionMoved(itemFromIndex(selected_));
}

QItemSelectionModel::SelectionFlags TSituationTree::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const {
    // One node is always selected once one has been: Ctrl+click and
    // Ctrl+Space would otherwise take the selection away.
    const QItemSelectionModel::SelectionFlags command = QTreeWidget::selectionCommand(index, event);
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void TSituationTree::drawBranches(QPainter* painter, const QRect& rect,
                                  const QModelIndex& index) const {
    // The application style draws the branches its own way (Fusion: arrows
    // only); these are the classic dotted lines and plus/minus boxes, one
    // column per level, from the node's own column out to the root's.
    QStyleOption option;
    option.initFrom(this);
    const QTreeWidgetItem* node = itemFromIndex(index);
    // The rightmost column belongs to the node itself. With an indentation of 20 and a right edge
    // of 59 it covers 40 to 59, and the next ones 20 to 39 and 0 to 19.
    QRect column(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height());
    option.state = QStyle::State_Item;
    if (node->childCount() > 0)
        option.state |= QStyle::State_Children;
    if (node->isExpanded())
        option.state |= QStyle::State_Open;
    // The state set above serves the first column only; it is reset after drawing, so an
    // ancestor's column shows just whether a sibling follows. The check at the end stops at a
    // top-level node, before level becomes null.
    for (const QTreeWidgetItem* level = node; column.right() >= rect.left();
         level = level->parent()) {
        if (hasNextSibling(level))
            option.state |= QStyle::State_Sibling;
        option.rect = column;
        classicLines_.drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, this);
        option.state = QStyle::State_None;
        column.translate(-indentation(), 0);
        if (!level->parent())
            break;
    }
}

bool TSituationTree::hasNextSibling(const QTreeWidgetItem* node) const {
    const QTreeWidgetItem* parent = node->parent();
    const int count = parent ? parent->childCount() : topLevelItemCount();
    auto* self = const_cast<QTreeWidgetItem*>(node); // the lookups only read
    const int place = parent ? parent->indexOfChild(self) : indexOfTopLevelItem(self);
    // The last of three children has place 2, and 3 < 3 is false.
    return place + 1 < count;
}

void TSituationTree::focusInEvent(QFocusEvent* event) {
    showSelectionHighlight(true);
    QTreeWidget::focusInEvent(event);
}

void TSituationTree::focusOutEvent(QFocusEvent* event) {
    showSelectionHighlight(false);
    QTreeWidget::focusOutEvent(event);
}

// Without the focus the selected node keeps a pale highlight, so that the
// player sees at a glance which situation's chart is on screen; the full
// highlight says where the arrow keys act.
void TSituationTree::showSelectionHighlight(bool show) {
    QPalette colours = focusedPalette_;
    if (!show) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor base = colours.color(group, QPalette::Base);
            const QColor highlight = colours.color(group, QPalette::Highlight);
            // Goes three tenths of the way from the base colour to the highlight, in whole
            // numbers: from 255 to 48 gives 255 - 62 = 193.
            const auto pale = [](int from, int to) { return from + (to - from) * 3 / 10; };
            colours.setColor(group, QPalette::Highlight,
                             QColor(pale(base.red(), highlight.red()),
                                    pale(base.green(), highlight.green()),
                                    pale(base.blue(), highlight.blue())));
            // The pale highlight lies close to the base colour, so it takes the ordinary text
            // brush instead of the one meant for the full highlight.
            colours.setBrush(group, QPalette::HighlightedText,
                             colours.brush(group, QPalette::Text));
        }
    }
    setPalette(colours);
}
