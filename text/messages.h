#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The texts that every front end shows to the user, byte for byte: the link's failures, the refusals of
// edited values, and the device's answers. Format texts keep their printf conversions.
namespace msg {

inline constexpr char kOpenFailed[] = "指定のCOMポートに接続できませんでした。\ncode: %d";
inline constexpr char kNotConnected[] = "接続していません。";
inline constexpr char kNothingReceived[] = "受信できませんでした。";
inline constexpr char kExchangeFailed[] = "送受信に失敗しました。\ncode: %d";
inline constexpr char kUnsupportedDevice[] = "対応していないデバイスです。";
inline constexpr char kRateNotDigits[] = "通信速度に数字以外は指定できません。";
inline constexpr char kRateOutOfRange[] = "通信速度は %d - %d の範囲で設定してください。";
inline constexpr char kFlowCharNotHex[] = "XON、XOFFに16進数文字以外は指定できません。";
inline constexpr char kFlowCharOutOfRange[] = "XON、XOFFは00-FFの範囲で指定してください。";
inline constexpr char kSevenNoneOneRefused[] =
    "データビット 7、パリティ なし、ストップビット 1bit の設定はできません。";
inline constexpr char kSettingsApplied[] = "設定しました。";
// The device's rate error figure after a rate: "bps (0.16 %)".
inline constexpr char kRateFigure[] = "bps (%s %%)";

// A format text with its int conversions filled in.
template <typename... Ints> std::string Format(const char* format, Ints... values) {
    const int length = std::snprintf(nullptr, 0, format, static_cast<int>(values)...);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, static_cast<int>(values)...);
    return text;
}

// A format text with its one text conversion (%s) filled in by `value`, byte for byte (a NUL included).
inline std::string FormatText(std::string_view format, std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == '%')) {
            ++i;
            if (format[i] == 's') {
                text += value;
                continue;
            }
        }
        text += format[i];
    }
    return text;
}

} // namespace msg
