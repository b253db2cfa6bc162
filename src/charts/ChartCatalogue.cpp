#include "charts/ChartCatalogue.h"

#include "charts/HandGridRenderer.h"
#include "charts/StackTableRenderer.h"

#include <algorithm>
#include <iterator>

namespace rb {
namespace {

struct PictureSize {
    const char* name;
    QSize size;
};

constexpr PictureSize kSizes[] = {
    {"C1_RFI_EP", {460, 478}},
    {"C1_RFI_MP", {457, 477}},
    {"C1_RFI_CO", {462, 477}},
    {"C1_RFI_BU", {461, 477}},
    {"C1_RFI_SB", {459, 475}},
    {"CH1_IL_MP_4BB_1BBN", {460, 477}},
    {"CH1_IL_CO_4BB_1BBN", {458, 476}},
    {"CH1_IL_BU_4BB_1BBN", {459, 476}},
    {"CH1_IL_SB_5BB_1BBN", {461, 476}},
    {"CH1_IL_BB_ISO_OOP_5BB_1BBN", {462, 479}},
    {"CH1_IL_BBVSSB_5BB", {459, 479}},
    {"CH1_LL_SB_LIMP_VS_LIMPERS", {459, 476}},
    {"CH1_CC_MPVSEP", {459, 474}},
    {"CH1_CC_COVSEP", {459, 475}},
    {"CH1_CC_COVSMP", {456, 475}},
    {"CH1_CC_BUVSEP", {459, 477}},
    {"CH1_CC_BUVSMP", {458, 474}},
    {"CH1_CC_BUVSCO", {459, 477}},
    {"CH1_CC_SBVSEP", {459, 477}},
    {"CH1_CC_SBVSMP", {459, 474}},
    {"CH1_CC_SBVSCO", {457, 475}},
    {"CH1_CC_SBVSBU", {459, 478}},
    {"CH1_CC_BBVSEP", {456, 476}},
    {"CH1_CC_BBVSMP", {462, 474}},
    {"CH1_CC_BBVSCO", {460, 476}},
    {"CH1_CC_BBVSBU", {458, 477}},
    {"CH1_CC_BBVSSB", {459, 475}},
    {"CH1_3BET_MPVSEP", {461, 477}},
    {"CH1_3BET_COVSEP", {460, 479}},
    {"CH1_3BET_COVSMP", {458, 475}},
    {"CH1_3BET_BUVSEP", {458, 475}},
    {"CH1_3BET_BUVSMP", {460, 475}},
    {"CH1_3BET_BUVSCO", {457, 476}},
    {"CH1_3BET_SBVSEP", {458, 477}},
    {"CH1_3BET_SBVSMP", {457, 475}},
    {"CH1_3BET_SBVSCO", {458, 476}},
    {"CH1_3BET_SBVSBU", {459, 478}},
    {"CH1_3BET_BBVSEP", {461, 475}},
    {"CH1_3BET_BBVSMP", {457, 478}},
    {"CH1_3BET_BBVSCO", {458, 476}},
    {"CH1_3BET_BBVSBU", {457, 475}},
    {"CH1_3BET_BBVSSB", {459, 476}},
    {"CH1_C3BET_EPVSBU3BET", {458, 477}},
    {"CH1_C3BET_MPVSCO3BET", {459, 475}},
    {"CH1_C3BET_COVSBU3BET", {460, 477}},
    {"CH1_C3BET_COVSSBBB3BET", {459, 476}},
    {"CH1_C3BET_BUVS3BET", {457, 475}},
    {"CH1_C3BET_SBVSBB", {459, 475}},
    {"CH1_4BET_EP4BETVSBU3BET", {458, 476}},
    {"CH1_4BET_MP4BETVSCO3BET", {458, 476}},
    {"CH1_4BET_MPVSBU3BET", {458, 476}},
    {"CH1_4BET_MPVSSBBB", {458, 473}},
    {"CH1_4BET_CO4BETVSBU3BET", {458, 477}},
    {"CH1_4BET_CO4BETVSSBBB3BET", {458, 476}},
    {"CH1_4BET_BU4BET", {458, 476}},
    {"CH1_4BET_SBVSBB3BET", {456, 476}},
    {"CH1_PUSH_PUSH_GEN", {399, 322}},
    {"CH1_PUSH_PUSH_VS_25BB", {459, 478}},
    {"CH1_PUSH_PUSH_VS_20BB", {458, 476}},
    {"CH1_PUSH_PUSH_VS_15BB", {459, 476}},
    {"CH1_PUSH_PUSH_VS_10BB", {457, 475}},
    {"CH1_PUSH_PUSH_VS_5BB", {459, 475}},
    {"CH1_CP_CALL_GEN", {396, 248}},
    {"CH1_CP_CALL_VS_25BB", {460, 476}},
    {"CH1_CP_CALL_VS_20BB", {457, 476}},
    {"CH1_CP_CALL_VS_15BB", {457, 475}},
    {"CH1_CP_CALL_VS_10BB", {459, 475}},
    {"CH1_CP_CALL_VS_5BB", {458, 476}},
};

} // namespace

QSize chartPictureSize(const QString& name) {
    const auto it = std::find_if(std::begin(kSizes), std::end(kSizes), [&](const PictureSize& s) {
        return name == QLatin1StringView(s.name);
    });
    return it == std::end(kSizes) ? kHandGridSize : it->size;
}

} // namespace rb
