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
