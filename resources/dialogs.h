// The dialog templates, as tables in dialog units. Their controls carry no
// text: every text is set by key when the dialog opens.
#pragma once

#include "platform/dialog.h"

namespace resources {

// Info page.
enum : int { InfoDialogId = 129, InfoOk = 1, InfoText = 1007 };
// Registration question.
enum : int { QuestionDialogId = 135, QuestionYes = 6, QuestionNo = 7, QuestionText = 1009 };
// Sponsor click.
enum : int { SponsorDialogId = 379, SponsorNow = 1, SponsorLater = 2, SponsorMore = 1011, SponsorText = 1013 };
// Log-in and score registration.
enum : int {
    LogInDialogId = 131,
    LogInSend = 1,
    LogInCancel = 2,
    LogInNewUser = 1002,
    LogInUserName = 1003,
    LogInPassword = 1004,
    LogInUserGroup = 1006,
    LogInPasswordGroup = 1008,
    LogInText = 1010,
};
// Send the game to a friend.
enum : int {
    SendGameDialogId = 380,
    SendGameSend = 1,
    SendGameCancel = 2,
    SendGameSender = 1014,
    SendGameSenderGroup = 1015,
    SendGameRecipientGroup = 1016,
    SendGameRecipient = 1017,
    SendGameText = 1019,
};

const platform::DialogTemplate& infoTemplate();
const platform::DialogTemplate& questionTemplate();
const platform::DialogTemplate& sponsorTemplate();
const platform::DialogTemplate& logInTemplate();
const platform::DialogTemplate& sendGameTemplate();

} // namespace resources
