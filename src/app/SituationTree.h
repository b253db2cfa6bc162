#pragma once
// The tree of preflop situations. Each node carries its node id; the tree
// reports every change of its one selected node exactly once, whether by
// mouse, keys, typing a label's first letters or a shortcut, and never when
// the selected node is chosen again. The selection is highlighted in full
// while the tree has the keyboard focus and pale without it, and the tree draws its connecting
// lines and expand buttons whatever the application style.

#include "core/Tables.h"

#include <QCommonStyle>
#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <span>
#include <vector>

class TSituationTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kNodeIdRole = Qt::UserRole;

    explicit TSituationTree(QWidget* parent = nullptr);
    ~TSituationTree() override;

    // Replaces the content; loading reports no selection change.
    void loadNodes(std::span<const rb::TreeNodeRow> rows);

    static int nodeId(const QTreeWidgetItem* node);

    // All nodes, open or closed, in depth-first order.
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    QTreeWidgetItem* nodeAt(int index) const { return nodes_.at(index); }

    QTreeWidgetItem* selectedNode() const;
    // Makes the node the selected one, then opens its groups and scrolls it
    // into view. The selected node itself is only revealed when a closed
    // group hides it; it is not chosen again.
    void selectNode(QTreeWidgetItem* node);

    // Closes every group. A selected node that closing hides hands the
    // selection to the group that stays visible above it, so the selection
    // is never out of sight and its shortcut can bring it back.
    void collapseGroups();

    // How many nodes can be seen by opening and scrolling: those whose
    // groups are all open.
    int visibleNodeCount() const;

signals:
    // The selection has just moved to node (the window's handler of a
    // selection change needs nothing of the node left behind).
    void selectionMoved(QTreeWidgetItem* node);

protected:
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showSelectionHighlight(bool show);
    void keepSelectionVisible();
    // The node's highest closed group (the visible node standing for it),
    // or nullptr when every group above the node is open.
    QTreeWidgetItem* closedGroupAbove(QTreeWidgetItem* node) const;
    void reveal(QTreeWidgetItem* node);
    bool hasNextSibling(const QTreeWidgetItem* node) const;

    std::vector<QTreeWidgetItem*> nodes_;
    QPersistentModelIndex selected_;
    QPalette focusedPalette_;
    QCommonStyle classicLines_;
};
