#pragma once
// The push/fold equilibrium of a whole table for the window: solved on a
// thread of its own from the equity tables compiled into this library, a
// newer request cancelling the solve of an older one, every finished
// result kept for the rest of the run.

#include "poker/MultiwayEquity.h"
#include "poker/TablePushFold.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace rb::poker {

struct TableAnswer {
    TableSolution solution;
    // What acting gains over folding (TableMargins.h) at the decisions the
    // window shows: every open shove, and every call of a shove nobody has
    // called yet.
    std::map<int, ClassWeights> margins; // by node
};

// Asks are answered by solved() or failed(), emitted on this object's
// thread from its event loop, for the last request only, and progress()
// reports the last request's solve while it runs. A request already solved
// is answered from the cache the same way, without solving.
class TablePushFoldService : public QObject {
    Q_OBJECT
public:
    explicit TablePushFoldService(QObject* parent = nullptr);
    // Cancels the solve under way and waits for it to return.
    ~TablePushFoldService() override;

    // A spot that checkTableSpot() refuses is answered by failed().
    void request(const TableSpot& spot);
    std::optional<TableAnswer> cached(const TableSpot& spot) const;

    // Where the requests stand, for a caller that has to know that no answer
    // is still to come: a request is waiting until the worker takes it up;
    // the service is idle when nothing waits, nothing is being solved and
    // every answer on its way through the event loop has arrived.
    bool requestWaiting() const;
    bool idle() const;
    // How many solves were cancelled by a newer request.
    int cancelledSolves() const { return cancelled_; }

    // The solver's options for every solve; `progress` and `cancel` are the
    // service's own.
    void setSolveOptions(const TableSolveOptions& options) { options_ = options; }

signals:
    void solved(const rb::poker::TableAnswer& answer);
    void failed(const QString& message);
    // The share of the last request's solve done, 0..1.
    void progress(double done);

private:
    // Every number that makes the spot, in one comparable row.
    using Key = std::vector<double>;
    static Key keyOf(const TableSpot& spot);
    struct Latest {
        Key key;
        bool answered = true;
    };

    void startWorker();
    void work();
    TableSolveOptions optionsFor(const Key& key);
    void post(const Key& key, const std::optional<TableAnswer>& solution, const QString& error);
    void deliver(const Key& key, const std::optional<TableAnswer>& solution, const QString& error);

    // The window's thread only.
    std::map<Key, TableAnswer> cache_;
    Latest latest_;
    TableSolveOptions options_;
    // Shared with the worker.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::pair<Key, TableSpot>> pending_;
    std::optional<Key> solvingKey_;
    bool stopping_ = false;
    std::atomic<bool> cancel_{false};
    std::atomic<int> answersOnTheirWay_{0};
    std::atomic<int> cancelled_{0};
    std::thread worker_;
};

} // namespace rb::poker
