/*
 * Builds the five dialog layouts as tables, each a function-local static made on the first call
 * and returned by reference, so every caller shares one object. The ids come from
 * resources/dialogs.h and must match the ids the dialog code looks up. Each control row gives its
 * id, its kind, then x, y, width and height in dialog units.
 */
#include "resources/dialogs.h"

namespace resources {

using platform::ControlKind;

// clang-format off
const platform::DialogTemplate& infoTemplate()
{
    // The OK button is centred: 120 plus half of its width of 50 is 145, which is half the
    // 290-unit dialog width.
    static const platform::DialogTemplate dialog = {InfoDialogId, 290, 189, false, {
        {InfoText, ControlKind::ReadOnlyText, 7, 5, 276, 149, true, true},
        {InfoOk, ControlKind::DefaultPushButton, 120, 170, 50, 14},
    }};
    return dialog;
}

const platform::DialogTemplate& questionTemplate()
{
    static const platform::DialogTemplate dialog = {QuestionDialogId, 182, 85, true, {
        {QuestionYes, ControlKind::DefaultPushButton, 26, 64, 50, 14},
        {QuestionNo, ControlKind::PushButton, 101, 64, 50, 14},
        {QuestionText, ControlKind::ReadOnlyText, 7, 7, 168, 47, false, false},
    }};
    return dialog;
}

const platform::DialogTemplate& sponsorTemplate()
{
    // The three buttons span the text's width: the last ends at 144 + 78 = 222, and the text also
    // ends there, at 7 + 215.
    static const platform::DialogTemplate dialog = {SponsorDialogId, 229, 114, true, {
        {SponsorText, ControlKind::ReadOnlyText, 7, 7, 215, 77},
        {SponsorNow, ControlKind::DefaultPushButton, 7, 93, 65, 14},
        {SponsorMore, ControlKind::PushButton, 76, 93, 64, 14},
        {SponsorLater, ControlKind::PushButton, 144, 93, 78, 14},
    }};
    return dialog;
}

const platform::DialogTemplate& logInTemplate()
{
    // Each edit box sits inside its group box: the user name runs from y 85 to 97, inside the
    // group from 75 to 104. The full-width new-user button ends at 7 + 189 = 196, like the text.
    static const platform::DialogTemplate dialog = {LogInDialogId, 200, 194, false, {
        {LogInText, ControlKind::StaticText, 7, 7, 189, 64},
        {LogInUserGroup, ControlKind::GroupBox, 7, 75, 189, 29},
        {LogInUserName, ControlKind::Edit, 11, 85, 179, 12},
        {LogInPasswordGroup, ControlKind::GroupBox, 7, 109, 189, 31},
        {LogInPassword, ControlKind::PasswordEdit, 12, 120, 178, 12},
        {LogInSend, ControlKind::DefaultPushButton, 7, 150, 108, 14},
        {LogInCancel, ControlKind::PushButton, 126, 150, 70, 14},
        {LogInNewUser, ControlKind::PushButton, 7, 173, 189, 14},
    }};
    return dialog;
}

const platform::DialogTemplate& sendGameTemplate()
{
    static const platform::DialogTemplate dialog = {SendGameDialogId, 186, 167, true, {
        {SendGameText, ControlKind::StaticText, 7, 7, 172, 66},
        {SendGameSenderGroup, ControlKind::GroupBox, 7, 77, 172, 28},
        {SendGameSender, ControlKind::Edit, 13, 88, 160, 12},
        {SendGameRecipientGroup, ControlKind::GroupBox, 7, 109, 172, 28},
        {SendGameRecipient, ControlKind::Edit, 13, 120, 160, 12},
        {SendGameSend, ControlKind::DefaultPushButton, 29, 146, 50, 14},
        {SendGameCancel, ControlKind::PushButton, 108, 146, 50, 14},
    }};
    return dialog;
}
// clang-format on

} // namespace resources
