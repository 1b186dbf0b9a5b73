#include "resources/dialogs.h"

namespace resources {

using platform::ControlKind;

// clang-format off
const platform::DialogTemplate& infoTemplate()
{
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
    static const platform::DialogTemplate dialog = {SponsorDialogId, 229, 114, true, {
        {SponsorText, ControlKind::ReadOnlyText, 7, 7, 215, 77},
        {SponsorNow, ControlKind::DefaultPushButton, 7, 93, 65, 14},
        {SponsorMore, ControlKind::PushButton, 76, 93, 64, 14},
        {SponsorLater, ControlKind::PushButton, 144, 93, 78, 14},
    }};
    return dialog;
}
// clang-format on

} // namespace resources
