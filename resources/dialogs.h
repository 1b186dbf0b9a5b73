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

const platform::DialogTemplate& infoTemplate();
const platform::DialogTemplate& questionTemplate();
const platform::DialogTemplate& sponsorTemplate();

} // namespace resources
