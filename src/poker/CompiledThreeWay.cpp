/*
 * Holds the one shared three-way table; a read that throws is tried again on the next call.
 */
#include "poker/CompiledThreeWay.h"

namespace rb::poker {

const ThreeWayTable& compiledThreeWayTable() {
    static const ThreeWayTable table = readThreeWayTable(QStringLiteral(":/poker/equity3.bin"));
    return table;
}

} // namespace rb::poker
