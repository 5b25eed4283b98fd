/*
 * Supplies the numbers that the window template, the panel tables and every host share. A control
 * is found by its id alone, so no two controls may share a number, including across the A and B
 * sets. The numbers of a panel do not run in layout order: IDC_FLOW_NONE_A, 1049, sits apart from
 * the other A buttons. kPanelIds groups them per port.
 */
#pragma once

// The resource numbers of the program: the main window's template, its icon, and the ids of the window's
// controls, as every host addresses them.

inline constexpr int IDD_TQ73SET_DIALOG = 102;
// Shares the numbering space with the template id above it and the controls below it.
inline constexpr int IDR_MAINFRAME = 128;

// Controls that code never addresses.
inline constexpr int IDC_STATIC = -1;

// Its selection indexes the port table, so its items must stay in the table's order.
inline constexpr int IDC_PORT_LIST = 1000;
// Its caption switches between Connect and Disconnect with the link's state.
inline constexpr int IDC_CONNECT = 1001;
// Shows the loaded device's firmware and is emptied whenever the panels are disabled.
inline constexpr int IDC_FIRMWARE = 1002;
// Enabled only together with the panels, meaning only after a successful load.
inline constexpr int IDC_SET = 1033;
// Filled once at start-up from the program's file version.
inline constexpr int IDC_VERSION = 1034;

// Port A
inline constexpr int IDC_TITLE_A = 1027;
// PanelIds.labels lists A's captions in the order rate, data bits, parity, stop bits, title, flow,
// Xon, Xoff, which is not the numeric order.
inline constexpr int IDC_RATE_LABEL_A = 1023;
inline constexpr int IDC_DATA_BITS_LABEL_A = 1024;
inline constexpr int IDC_PARITY_LABEL_A = 1025;
inline constexpr int IDC_STOP_BITS_LABEL_A = 1026;
inline constexpr int IDC_FLOW_LABEL_A = 1035;
inline constexpr int IDC_XON_LABEL_A = 1037;
inline constexpr int IDC_XOFF_LABEL_A = 1039;
// An editable combo box: a rate may be typed or picked.
inline constexpr int IDC_RATE_A = 1003;
// Reset to its idle text whenever A's rate changes.
inline constexpr int IDC_RATE_INFO_A = 1011;
inline constexpr int IDC_DATA_8_A = 1004;
inline constexpr int IDC_DATA_7_A = 1005;
inline constexpr int IDC_PARITY_NONE_A = 1006;
inline constexpr int IDC_PARITY_ODD_A = 1007;
inline constexpr int IDC_PARITY_EVEN_A = 1008;
inline constexpr int IDC_STOP_1_A = 1009;
inline constexpr int IDC_STOP_2_A = 1010;
inline constexpr int IDC_FLOW_NONE_A = 1049;
inline constexpr int IDC_FLOW_RTS_CTS_A = 1022;
inline constexpr int IDC_FLOW_XON_XOFF_A = 1036;
// Typing in the Xon and Xoff fields is limited to two characters.
inline constexpr int IDC_XON_A = 1038;
inline constexpr int IDC_XOFF_A = 1040;

// Port B
inline constexpr int IDC_TITLE_B = 1028;
inline constexpr int IDC_RATE_LABEL_B = 1029;
inline constexpr int IDC_DATA_BITS_LABEL_B = 1030;
inline constexpr int IDC_PARITY_LABEL_B = 1031;
inline constexpr int IDC_STOP_BITS_LABEL_B = 1032;
inline constexpr int IDC_FLOW_LABEL_B = 1041;
inline constexpr int IDC_XON_LABEL_B = 1045;
inline constexpr int IDC_XOFF_LABEL_B = 1047;
inline constexpr int IDC_RATE_B = 1012;
inline constexpr int IDC_RATE_INFO_B = 1020;
inline constexpr int IDC_DATA_8_B = 1013;
inline constexpr int IDC_DATA_7_B = 1014;
inline constexpr int IDC_PARITY_NONE_B = 1015;
inline constexpr int IDC_PARITY_ODD_B = 1016;
inline constexpr int IDC_PARITY_EVEN_B = 1017;
inline constexpr int IDC_STOP_1_B = 1018;
inline constexpr int IDC_STOP_2_B = 1019;
inline constexpr int IDC_FLOW_NONE_B = 1050;
inline constexpr int IDC_FLOW_RTS_CTS_B = 1043;
inline constexpr int IDC_FLOW_XON_XOFF_B = 1044;
inline constexpr int IDC_XON_B = 1046;
inline constexpr int IDC_XOFF_B = 1048;
