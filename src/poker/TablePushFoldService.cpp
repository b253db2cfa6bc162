/*
 * Solves table spots on one background thread and hands each result back through the object's own
 * event loop. A request is checked, then looked up in the cache, and only then left as the single
 * pending spot for the worker, cancelling a solve of a different spot. The mutex guards the
 * pending spot, the key being solved and the stop flag. The cache and the latest request have no
 * lock: the worker reaches them only through queued calls, so request() and cached() belong on the
 * object's thread.
 */
#include "poker/TablePushFoldService.h"

#include "poker/CompiledThreeWay.h"
#include "poker/ExactPushFold.h"
#include "poker/TableMargins.h"

#include <algorithm>

namespace rb::poker {
namespace {

QString errorText(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// Both cores: the window waits for nothing else while a table is solved.
int solveThreads() {
    // hardware_concurrency() may return 0 when the count is unknown; the solve then gets 1 thread.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

TableAnswer answerFor(TableSolution solution, const std::atomic<bool>& cancel) {
    TableAnswer answer;
    for (int node = 0; node < static_cast<int>(solution.nodes.size()); ++node) {
        if (solution.nodes[node].callers == 0)
            answer.margins[node] = tableMargins(solution, compiledEquityTable(), node,
                                                kMarginSamplesPerClass, 20261215, &cancel);
    }
    // Moved only after the loop, since every tableMargins() call reads the solution.
    answer.solution = std::move(solution);
    return answer;
}

} // namespace

TablePushFoldService::TablePushFoldService(QObject* parent) : QObject(parent) {
    options_.threads = solveThreads();
}

TablePushFoldService::~TablePushFoldService() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        cancel_ = true;
    }
    // The flags are set under the lock before this wake, so a waiting worker sees stopping_ and a
    // solving one sees cancel_. The join must finish before the members the worker uses are
    // destroyed.
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

TablePushFoldService::Key TablePushFoldService::keyOf(const TableSpot& spot) {
    // The counts in front keep rows of different tables apart.
    Key key{double(spot.stacks.size()), double(spot.payouts.size())};
    // Two stacks with one payout and three stacks with none both give five values after the
    // counts; the leading 2, 1 and 3, 0 tell them apart.
    key.insert(key.end(), spot.stacks.begin(), spot.stacks.end());
    key.push_back(spot.ante.each);
    key.push_back(spot.ante.bigBlind);
    key.insert(key.end(), spot.payouts.begin(), spot.payouts.end());
    return key;
}

void TablePushFoldService::request(const TableSpot& spot) {
    const Key key = keyOf(spot);
    latest_ = {key, false};
    try {
        checkTableSpot(spot);
    } catch (const TableSpotError& e) {
        post(key, std::nullopt, e.message());
        return;
    }
    if (const auto it = cache_.find(key); it != cache_.end()) {
        // Even a cached answer goes through the queue, so solved() is never emitted from inside
        // request().
        post(key, it->second, {});
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        pending_.emplace(key, spot);
        // The solve under way answers an older request: it stops at its
        // next iteration.
        if (solvingKey_ && *solvingKey_ != key)
            cancel_ = true;
    }
    wake_.notify_one();
    startWorker();
}

std::optional<TableAnswer> TablePushFoldService::cached(const TableSpot& spot) const {
    const auto it = cache_.find(keyOf(spot));
    if (it == cache_.end())
        return std::nullopt;
    return it->second;
}

bool TablePushFoldService::requestWaiting() const {
    const std::lock_guard lock(mutex_);
    return pending_.has_value();
}

bool TablePushFoldService::idle() const {
    const std::lock_guard lock(mutex_);
    return !pending_ && !solvingKey_ && answersOnTheirWay_ == 0;
}

void TablePushFoldService::startWorker() {
    // Started by the first spot that needs solving. The notify before it loses nothing, because
    // the worker tests pending_ before it sleeps.
    if (!worker_.joinable())
        worker_ = std::thread([this] { work(); });
}

TableSolveOptions TablePushFoldService::optionsFor(const Key& key) {
    TableSolveOptions options = options_;
    options.cancel = &cancel_;
    options.progress = [this, key](double done) {
        QMetaObject::invokeMethod(
            this,
            [this, key, done] {
                if (!latest_.answered && latest_.key == key)
                    emit progress(done);
            },
            Qt::QueuedConnection);
    };
    return options;
}

// Takes the newest request only: those it replaced are never solved.
void TablePushFoldService::work() {
    for (;;) {
        Key key;
        TableSpot spot;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || pending_; });
            if (stopping_)
                return;
            key = pending_->first;
            spot = pending_->second;
            pending_.reset();
            solvingKey_ = key;
            // Cleared in the same locked section that sets solvingKey_, so a later request's
            // cancel is not lost, and after the stopping_ test, so the destructor's is not either.
            cancel_ = false;
        }
        std::optional<TableAnswer> answer;
        QString error;
        bool cancelled = false;
        try {
            TableSolution solution =
                solveTable(spot, compiledEquityTable(), compiledThreeWayTable(), optionsFor(key));
            cancelled = solution.cancelled;
            if (!cancelled) {
                answer = answerFor(std::move(solution), cancel_);
                // Read again because a cancel during the margins leaves solution.cancelled false.
                cancelled = cancel_;
            }
        } catch (const std::exception& e) {
            error = errorText(e);
        }
        if (cancelled)
            ++cancelled_;
        else
            post(key, answer, error);
        // The key is cleared after post() has counted the answer, so idle() can't turn true
        // between the two.
        const std::lock_guard lock(mutex_);
        solvingKey_.reset();
    }
}

void TablePushFoldService::post(const Key& key, const std::optional<TableAnswer>& answer,
                                const QString& error) {
    ++answersOnTheirWay_;
    QMetaObject::invokeMethod(
        this, [this, key, answer, error] { deliver(key, answer, error); }, Qt::QueuedConnection);
}

void TablePushFoldService::deliver(const Key& key, const std::optional<TableAnswer>& answer,
                                   const QString& error) {
    --answersOnTheirWay_;
    // Cached even when a newer request has replaced this one, so asking for that spot again needs
    // no solve.
    if (answer)
        cache_[key] = *answer;
    if (latest_.answered || latest_.key != key)
        return;
    latest_.answered = true;
    if (answer)
        emit solved(*answer);
    else
        emit failed(error);
}

} // namespace rb::poker
