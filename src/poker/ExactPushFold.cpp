#include "poker/ExactPushFold.h"

#include "core/StackDepth.h"
#include "hands/HandRange.h"
#include "hands/PushFoldData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rb::poker {
namespace {

QString errorText(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

} // namespace

const EquityTable& compiledEquityTable() {
    static const EquityTable table = readEquityTable(QStringLiteral(":/poker/equity169.csv"));
    return table;
}

ExactChart exactChart(const StackSolution& solution, PushFoldSide side) {
    const Strategy& strategy =
        side == PushFoldSide::SmallBlindShove ? solution.shove : solution.call;
    ExactChart chart;
    chart.share = comboCount(strategy) / kTotalCombos;
    chart.weights = depthGridWeights(strategy);
    return chart;
}

ExactPushFold::ExactPushFold(QObject* parent) : QObject(parent) {}

ExactPushFold::~ExactPushFold() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void ExactPushFold::request(int stack, Ante ante) {
    const Key key{stack, ante};
    latest_ = {key, false};
    if (stack < kSmallestStack || stack > kLargestStack) {
        post(key, std::nullopt, stackDepthRangeMessage(QString::number(stack / 10.0, 'f', 1)));
        return;
    }
    if (const auto it = cache_.find(key); it != cache_.end()) {
        post(key, it->second, {});
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        pending_ = key;
    }
    wake_.notify_one();
    startWorker();
}

std::optional<StackSolution> ExactPushFold::cached(int stack, Ante ante) const {
    const auto it = cache_.find({stack, ante});
    if (it == cache_.end())
        return std::nullopt;
    return it->second;
}

bool ExactPushFold::requestWaiting() const {
    const std::lock_guard lock(mutex_);
    return pending_.has_value();
}

// The worker counts its answer on its way before it stops solving, so that
// there is no moment at which the answer is in neither.
bool ExactPushFold::idle() const {
    const std::lock_guard lock(mutex_);
    return !pending_ && !solving_ && answersOnTheirWay_ == 0;
}

// Started with the first request, so that a program that never asks pays
// nothing for the service.
void ExactPushFold::startWorker() {
    if (!worker_.joinable())
        worker_ = std::thread([this] { work(); });
}

// Takes the newest request only: those it replaced are never solved.
void ExactPushFold::work() {
    for (;;) {
        Key key;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || pending_; });
            if (stopping_)
                return;
            key = *pending_;
            pending_.reset();
            solving_ = true;
        }
        std::optional<StackSolution> solution;
        QString error;
        try {
            solution = solveStack(compiledEquityTable(), key.first, key.second);
        } catch (const std::exception& e) {
            error = errorText(e);
        }
        post(key, solution, error);
        const std::lock_guard lock(mutex_);
        solving_ = false;
    }
}

// From either thread: the answer goes through this object's event loop, so
// that it never arrives from inside request() and always on this object's
// thread.
void ExactPushFold::post(const Key& key, const std::optional<StackSolution>& solution,
                         const QString& error) {
    ++answersOnTheirWay_;
    QMetaObject::invokeMethod(
        this, [this, key, solution, error] { deliver(key, solution, error); },
        Qt::QueuedConnection);
}

// On this object's thread. A result is kept whoever asked for it, and
// answers the last request if it is for the same stack and ante.
void ExactPushFold::deliver(const Key& key, const std::optional<StackSolution>& solution,
                            const QString& error) {
    --answersOnTheirWay_;
    if (solution)
        cache_[key] = *solution;
    if (latest_.answered || latest_.key != key)
        return;
    latest_.answered = true;
    if (solution)
        emit solved(*solution);
    else
        emit failed(error);
}

} // namespace rb::poker
