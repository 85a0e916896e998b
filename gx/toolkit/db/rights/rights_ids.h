// Controls of dialog IDD_PROTLOGIN, for its script and its code: the dialog
// takes the numbers of window IDD_PROTRIGHTS's controls, each with its own
// role.
#pragma once

#include "gxtk/ids.h"

#define IDC_LOGINICON IDC_PROTACCESS    // the information icon ("ExtStatic")
#define IDC_LOGINFILE IDC_PROTLEVELBAR  // the text that names the protected file
#define IDC_LOGINNAME IDC_PROTNAME      // the user's name
#define IDC_LOGINUSERS IDC_PROTPASSWORD // the drop-down of the users, over the name
#define IDC_LOGINPASSWORD IDC_PROTTREE  // the password
