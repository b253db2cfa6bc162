#pragma once
// The heads-up push/fold equilibrium at the stack and ante the player has,
// for the window: solved from the equity table compiled into this library,
// on a thread of its own, a newer request superseding an older one, and
// every result kept for the rest of the run.

#include "hands/HandRange.h"
#include "poker/PushFold.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace rb::poker {

// The equity table compiled into the program (charts/equity169.csv as a
// compressed resource), read the first time it is asked for, which takes
// some tens of milliseconds; safe to call from any thread. Throws
// EquityTableError when it does not read.
const EquityTable& compiledEquityTable();

enum class PushFoldSide { SmallBlindShove, BigBlindCall };

struct ExactChart {
    // As the hand grid draws it: frequencies to whole percents, so a hand
    // within half a percent of always or never is drawn pure.
    RangeWeights weights{};
    double share = 0; // the equilibrium's share of all 1326 combinations, 0..1
};

// The side's range at the solution, for renderHandGrid().
ExactChart exactChart(const StackSolution& solution, PushFoldSide side);

// Asks are answered by solved() or failed(), emitted on this object's
// thread from its event loop, for the last request only: an answer to an
// earlier one that is no longer wanted is kept in the cache but never
// emitted. A request already solved is answered from the cache the same
// way, without solving.
class ExactPushFold : public QObject {
    Q_OBJECT
public:
    explicit ExactPushFold(QObject* parent = nullptr);
    // Waits for the solve under way, a few milliseconds.
    ~ExactPushFold() override;

    // `stack` in tenths of a big blind, kSmallestStack..kLargestStack
    // (StackDepth.h); another is answered by failed().
    void request(int stack, Ante ante);
    std::optional<StackSolution> cached(int stack, Ante ante) const;

    // Where the requests stand, for a caller that has to know that no answer
    // is still to come, such as a test proving that a superseded answer is
    // never emitted. A request is waiting until the worker takes it up; the
    // service is idle when nothing waits, nothing is being solved and every
    // answer on its way through the event loop has arrived (emitted or not).
    bool requestWaiting() const;
    bool idle() const;

signals:
    void solved(const rb::poker::StackSolution& solution);
    void failed(const QString& message);

private:
    using Key = std::pair<int, Ante>;
    struct Latest {
        Key key;
        bool answered = true;
    };

    void startWorker();
    void work();
    void post(const Key& key, const std::optional<StackSolution>& solution, const QString& error);
    void deliver(const Key& key, const std::optional<StackSolution>& solution,
                 const QString& error);

    // The window's thread only.
    std::map<Key, StackSolution> cache_;
    Latest latest_;
    // Shared with the worker.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Key> pending_;
    bool solving_ = false;
    bool stopping_ = false;
    std::atomic<int> answersOnTheirWay_{0}; // posted, not yet through deliver()
    std::thread worker_;
};

} // namespace rb::poker
