#pragma once
// The shared values the broker-flow and group windows hand each other:
// cept_group and cept_date, the group and the day (display form, six or
// seven ROC digits) that the group ranking F_cept_arg hands to the member
// quotes F_cept_dtl when a row is clicked. (The range of day bars that the
// chart hands to the market power chart F_trade1 is app::shell().range_dates.)

#include <string>

namespace reports::broker {

struct BrokerFlowState {
    std::string cept_group;
    std::string cept_date;
};

BrokerFlowState& broker_flow_state();

}  // namespace reports::broker
