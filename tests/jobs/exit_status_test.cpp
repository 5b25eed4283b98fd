// How a run ranks the statuses of its ports.

#include "jobs/exit_status.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Status = ExitStatus;

// A batch ends with what it leaves worst behind, whatever the order the devices came in.
TEST(ExitStatuses, TheWorseIsChosenByWhatItLeavesBehind) {
    const std::pair<Status, Status> worseFirst[] = {{Status::Internal, Status::OutputFailed},
                                                    {Status::OutputFailed, Status::ExchangeFailed},
                                                    {Status::ExchangeFailed, Status::ReadBackDiffers},
                                                    {Status::ReadBackDiffers, Status::ValueRefused},
                                                    {Status::ValueRefused, Status::NotTq73},
                                                    {Status::CannotOpen, Status::File},
                                                    {Status::File, Status::TooFew},
                                                    {Status::TooFew, Status::NoPort},
                                                    {Status::NoPort, Status::Differs},
                                                    {Status::Differs, Status::Ok}};
    for (const auto& [worse, better] : worseFirst) {
        EXPECT_EQ(Worse(worse, better), worse) << static_cast<int>(worse) << " over " << static_cast<int>(better);
        EXPECT_EQ(Worse(better, worse), worse) << static_cast<int>(worse) << " over " << static_cast<int>(better);
    }
}

} // namespace

// The help's worst-first order is WorstFirst's: each status in it is worse than every one after it.
TEST(ExitStatuses, WorstFirstIsTheOrderWorseKeeps) {
    const std::vector<ExitStatus> order = WorstFirst(ExitStatuses());
    ASSERT_EQ(order.size(), ExitStatuses().size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            EXPECT_EQ(Worse(order[i], order[j]), order[i])
                << static_cast<int>(order[i]) << " " << static_cast<int>(order[j]);
            EXPECT_EQ(Worse(order[j], order[i]), order[i]);
        }
    }
}
