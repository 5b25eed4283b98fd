#pragma once

// The texts only the window shows, byte for byte; format texts keep their printf conversions.
namespace msg {

inline constexpr char kCaptionConnect[] = "接続";
inline constexpr char kCaptionDisconnect[] = "切断";
inline constexpr char kHelpFailed[] = "ヘルプの起動に失敗しました。";
inline constexpr char kVersionLine[] = "Version %d.%d%d";
inline constexpr char kVersionLineWithRevision[] = "Version %d.%d%d%d";
// A rate info label before a device has given its figures.
inline constexpr char kRateInfoIdle[] = "bps";

} // namespace msg
