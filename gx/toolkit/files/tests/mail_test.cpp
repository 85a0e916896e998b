// Mail and fax through the mail client stand-in (standins/mapi32): what the
// client was handed is read back from its journal, the inbox is a folder
// the test fills.
#include <string>
#include <vector>

#include <windows.h>

#include <mapi.h>

#include "gxtest/boxwatch.h"
#include "gxtest/gui.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/files/mail.h"

namespace {

std::string TempFolder()
{
    char tmp[MAX_PATH];
    GetTempPathA(sizeof tmp, tmp);
    return tmp;
}

void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = folder + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &fd));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

void Put(const std::string& path, const std::string& text)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
    DWORD n = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
    CloseHandle(h);
}

std::string Get(const std::string& path)
{
    std::string text;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return text;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n) text.append(buf, n);
    CloseHandle(h);
    return text;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class Mail : public gxtest::GuiTest {
protected:
    void SetUp() override
    {
        dir = TempFolder() + "gxmailtest";
        RemoveTree(dir);
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(inbox().c_str(), nullptr));
        Put(dir + "\\addresses.txt", "Martin Paul\tSMTP:pmartin@quor.fr\r\nCompta\tSMTP:compta@quor.fr\r\n");
        SetEnvironmentVariableA("MAPI_STANDIN_DIR", dir.c_str());
        GetCurrentDirectoryA(sizeof cwd, cwd);
        ASSERT_EQ(0, MailLoad());
        ASSERT_TRUE(MailIsAvailable());
    }
    void TearDown() override
    {
        MailLogoff(nullptr);
        MailUnload(); // the client starts afresh: its session numbers from 1
        SetCurrentDirectoryA(cwd);
        RemoveTree(dir);
        gxtest::GuiTest::TearDown();
    }
    std::string inbox() const { return dir + "\\inbox"; }
    std::vector<std::string> journal() const
    {
        std::vector<std::string> lines;
        std::string text = Get(dir + "\\sent.log");
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
    // The journal's lines from the last one that begins with head.
    std::vector<std::string> lastEntry(const std::string& head) const
    {
        std::vector<std::string> lines = journal();
        for (size_t i = lines.size(); i-- > 0;)
            if (lines[i].compare(0, head.size(), head) == 0) {
                std::vector<std::string> entry{lines[i]};
                for (size_t j = i + 1; j < lines.size() && lines[j].compare(0, 2, "  ") == 0; ++j)
                    entry.push_back(lines[j]);
                return entry;
            }
        return {};
    }
    void addMessage(const std::string& id, const std::string& text) { Put(inbox() + "\\" + id, text); }
    std::vector<std::string> walk(BOOL unreadOnly)
    {
        std::vector<std::string> ids;
        char id[kMailIdSize];
        for (long r = MailFindFirst(nullptr, unreadOnly); r == 0 && !MailIsEnd(); r = MailFindNext(nullptr)) {
            MailGetCurrentId(id);
            ids.push_back(id);
            if (ids.size() > 10) break;
        }
        return ids;
    }

    std::string dir;
    char cwd[MAX_PATH] = "";
};

using Lines = std::vector<std::string>;

TEST_F(Mail, SendResolvesKnownNamesAndSendsAnUnknownTextAsItsAddress)
{
    struct Case {
        const char* recipient;
        const char* attachment;
        Lines expected; // after the SEND line
    };
    const Case cases[] = {
        {"Martin Paul",
         "devis.txt",
         {"  TO name=\"Martin Paul\" address=\"SMTP:pmartin@quor.fr\"",
          "  FILE flags=0x0 position=-1 path=\"" + dir + "\\devis.txt\" name=<null> type=<null>"}},
        {"inconnu@exemple.fr", "", {"  TO name=\"inconnu@exemple.fr\" address=\"inconnu@exemple.fr\""}},
        {"Compta", nullptr, {"  TO name=\"Compta\" address=\"SMTP:compta@quor.fr\""}},
    };
    Put(dir + "\\devis.txt", "devis");
    ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str())); // the attachment is named relative to it
    ASSERT_TRUE(MailLogon(nullptr, "Compta"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipient);
        EXPECT_EQ(0, MailSend(nullptr, c.recipient, "Devis 12", "Bonjour,\r\nci-joint.", c.attachment));
        Lines entry = lastEntry("SEND ");
        ASSERT_FALSE(entry.empty());
        EXPECT_NE(
            std::string::npos,
            entry[0].find(" flags=0x1 reserved=0 type=<null> subject=\"Devis 12\" "
                          "note=\"Bonjour,\\r\\nci-joint.\" date=<null> conversation=<null> msgflags=0x4 "
                          "originator=<null>"))
            << entry[0];
        EXPECT_EQ(c.expected, Lines(entry.begin() + 1, entry.end()));
    }
    ASSERT_TRUE(MailLogoff(nullptr));
    // Every recipient the client resolved was given back.
    EXPECT_EQ(Lines{"LOGOFF session=1 buffers=0"}, lastEntry("LOGOFF"));
}

TEST_F(Mail, TheClientsErrorComesBackAsItIs)
{
    ASSERT_TRUE(MailLogon(nullptr, nullptr));
    EXPECT_EQ(MAPI_E_ATTACHMENT_NOT_FOUND,
              MailSend(nullptr, "Compta", "s", "n", (dir + "\\absent.pdf").c_str()));
    EXPECT_EQ(MAPI_E_INVALID_RECIPS, MailSend(nullptr, "", "s", "n", nullptr)); // no dialog to choose one in
    EXPECT_TRUE(lastEntry("SEND ").empty());
}

TEST_F(Mail, TheDialogWithoutRecipientLetsTheUserChooseOrCancel)
{
    struct Case {
        int answer;
        long expected;
        const char* entry;
    };
    const Case cases[] = {
        {IDOK, 0, "SEND session=1 flags=0x9 "},
        {IDCANCEL, MAPI_USER_ABORT, "CANCEL subject=\"Relance\""},
    };
    ASSERT_TRUE(MailLogon(nullptr, nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        boxes.Expect("To: (none)", c.answer);
        EXPECT_EQ(c.expected, MailSendDialog(nullptr, "", "Relance", "Texte", nullptr));
        Lines lines = journal();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(0u, lines.back().find(c.entry)) << lines.back(); // and no recipient line after it
    }
}

TEST_F(Mail, AFaxGoesToFaxAndTheNumberNamedByTheNumberWithoutAName)
{
    struct Case {
        const char* name;
        const char* expectedTo;
    };
    const Case cases[] = {
        {"Dupont SA", "  TO name=\"Dupont SA\" address=\"FAX:0145678900\""},
        {"", "  TO name=\"0145678900\" address=\"FAX:0145678900\""},
    };
    HDLARRAY files = HdlArrayNew(kMailPathSize, 2);
    ASSERT_TRUE(files);
    for (int i = 0; i < 2; ++i) {
        char path[kMailPathSize] = {};
        std::string p = dir + (i ? "\\page2.ps" : "\\page1.ps");
        Put(p, "%!PS");
        strcpy(path, p.c_str());
        ASSERT_EQ(0, HdlArraySet(files, i, path));
    }
    ASSERT_TRUE(MailLogon(nullptr, nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0, MailSendFax(nullptr, c.name, "0145678900", "Facture 7", "2 pages", files));
        Lines entry = lastEntry("SEND ");
        ASSERT_EQ(4u, entry.size());
        EXPECT_NE(std::string::npos, entry[0].find(" flags=0x1 reserved=0 type=\"\" subject=\"Facture 7\" "
                                                   "note=\"2 pages\" date=<null> conversation=<null> "
                                                   "msgflags=0x4 originator=<null>"))
            << entry[0];
        EXPECT_EQ(c.expectedTo, entry[1]);
        EXPECT_EQ("  FILE flags=0x0 position=-1 path=\"" + dir + "\\page1.ps\" name=<null> type=<null>",
                  entry[2]);
        EXPECT_EQ("  FILE flags=0x0 position=-1 path=\"" + dir + "\\page2.ps\" name=<null> type=<null>",
                  entry[3]);
    }
    EXPECT_EQ(2, HdlArrayCount(files));
    EXPECT_EQ(0, HdlArrayUnlock(files)) << "the array is left unlocked";
    HdlArrayFree(files);
}

TEST_F(Mail, AnEmptyInboxEndsAtOnce)
{
    ASSERT_TRUE(MailLogon(nullptr, nullptr));
    EXPECT_EQ(0, MailFindFirst(nullptr, FALSE));
    EXPECT_TRUE(MailIsEnd());
    EXPECT_EQ(0, MailFindFirst(nullptr, TRUE));
    EXPECT_TRUE(MailIsEnd());
}

TEST_F(Mail, TheWalkFollowsArrivalOrderAndPeekingLeavesMessagesUnread)
{
    addMessage("001.msg",
               "From: Paul Martin <pm@quor.fr>\r\nSubject: Commande 1\r\nAttachment: a.txt\r\n\r\nTexte 1");
    addMessage("002.msg", "Read: 1\r\nFrom: Compta <c@quor.fr>\r\nSubject: Lu\r\n\r\nTexte 2");
    addMessage("003.msg", "From: Vente <v@quor.fr>\r\nSubject: Commande 3\r\n\r\nTexte 3");
    Put(inbox() + "\\a.txt", "A");
    ASSERT_TRUE(MailLogon(nullptr, nullptr));
    EXPECT_EQ((Lines{"001.msg", "002.msg", "003.msg"}), walk(FALSE));
    EXPECT_TRUE(MailIsEnd());
    EXPECT_EQ((Lines{"001.msg", "003.msg"}), walk(TRUE));

    ASSERT_EQ(0, MailFindFirst(nullptr, TRUE));
    char from[kMailFieldSize], subject[kMailFieldSize];
    long count = -1;
    ASSERT_EQ(0, MailPeekCurrent(nullptr, from, subject, &count));
    EXPECT_STREQ("Paul Martin", from);
    EXPECT_STREQ("Commande 1", subject);
    EXPECT_EQ(1, count);
    EXPECT_EQ((Lines{"001.msg", "003.msg"}), walk(TRUE)) << "peeking marks nothing read";

    char address[kMailFieldSize], text[kMailTextSize], attachment[kMailPathSize];
    ASSERT_EQ(0, MailFindFirst(nullptr, TRUE));
    ASSERT_EQ(0, MailReadCurrent(nullptr, FALSE, from, address, subject, text, attachment));
    EXPECT_STREQ("pm@quor.fr", address);
    EXPECT_STREQ("Texte 1", text);
    EXPECT_EQ("A", Get(attachment));
    DeleteFileA(attachment);
    EXPECT_EQ((Lines{"001.msg", "003.msg"}), walk(TRUE)) << "read without marking";

    ASSERT_EQ(0, MailFindFirst(nullptr, TRUE));
    ASSERT_EQ(0, MailReadCurrent(nullptr, TRUE, from, address, subject, text, attachment));
    DeleteFileA(attachment);
    EXPECT_EQ((Lines{"003.msg"}), walk(TRUE));
}

TEST_F(Mail, ReadingHandsOverTheFirstAttachmentAndCutsTheText)
{
    CreateDirectoryA((inbox() + "\\pj").c_str(), nullptr);
    Put(inbox() + "\\pj\\un.txt", "1");
    Put(inbox() + "\\pj\\deux.txt", "2");
    Put(inbox() + "\\pj\\trois.txt", "3");
    addMessage("010.msg",
               "From: X <x@y>\r\nSubject: Trois\r\nAttachment: pj\\un.txt\r\nAttachment: pj\\deux.txt\r\n"
               "Attachment: pj\\trois.txt\r\n\r\n" +
                   std::string(5000, 'x'));
    ASSERT_TRUE(MailLogon(nullptr, nullptr));
    ASSERT_EQ(0, MailFindFirst(nullptr, FALSE));
    char from[kMailFieldSize], address[kMailFieldSize], subject[kMailFieldSize], text[kMailTextSize],
        attachment[kMailPathSize];
    ASSERT_EQ(0, MailReadCurrent(nullptr, FALSE, from, address, subject, text, attachment));
    EXPECT_EQ(4095u, strlen(text));
    Lines copies = lastEntry("READ ");
    ASSERT_EQ(4u, copies.size());
    EXPECT_EQ("  COPY path=\"" + std::string(attachment) + "\"", copies[1]);
    EXPECT_EQ("1", Get(attachment));
    for (int i = 2; i < 4; ++i) {
        std::string path = copies[i].substr(strlen("  COPY path=\""));
        path.pop_back();
        EXPECT_FALSE(Exists(path)) << path;
    }
    DeleteFileA(attachment);
    ASSERT_TRUE(MailLogoff(nullptr));
    EXPECT_EQ(Lines{"LOGOFF session=1 buffers=0"}, lastEntry("LOGOFF"));
}

TEST_F(Mail, DeletingRemovesTheCurrentMessage)
{
    addMessage("001.msg", "Subject: Un\r\n\r\n");
    addMessage("002.msg", "Subject: Deux\r\n\r\n");
    ASSERT_TRUE(MailLogon(nullptr, nullptr));
    ASSERT_EQ(0, MailFindFirst(nullptr, FALSE));
    EXPECT_EQ(0, MailDeleteCurrent(nullptr));
    EXPECT_FALSE(Exists(inbox() + "\\001.msg"));
    EXPECT_EQ(MAPI_E_INVALID_MESSAGE, MailDeleteCurrent(nullptr));
    EXPECT_EQ(Lines{"002.msg"}, walk(FALSE));
}

TEST_F(Mail, TheCurrentIdIsSetBackAndForgottenAtTheNextLogon)
{
    addMessage("001.msg", "Subject: Un\r\n\r\n");
    addMessage("002.msg", "Subject: Deux\r\n\r\n");
    ASSERT_TRUE(MailLogon(nullptr, nullptr));
    ASSERT_EQ(0, MailFindFirst(nullptr, FALSE));
    ASSERT_EQ(0, MailFindNext(nullptr));
    char second[kMailIdSize];
    MailGetCurrentId(second);
    ASSERT_EQ(0, MailFindFirst(nullptr, FALSE));
    MailSetCurrentId(second);
    char from[kMailFieldSize], subject[kMailFieldSize];
    long count = -1;
    ASSERT_EQ(0, MailPeekCurrent(nullptr, from, subject, &count));
    EXPECT_STREQ("Deux", subject);
    EXPECT_EQ(0, count);

    ASSERT_TRUE(MailLogon(nullptr, "Autre"));
    char id[kMailIdSize] = "x";
    MailGetCurrentId(id);
    EXPECT_STREQ("", id);
    Lines lines = journal();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("LOGOFF session=1 buffers=0", lines[lines.size() - 2]);
    EXPECT_EQ("LOGON session=2 profile=\"Autre\" flags=0x1", lines.back());
}

TEST_F(Mail, WithoutSessionOrLibraryNothingIsDone)
{
    char path[kMailPathSize] = "x";
    HDLARRAY files = HdlArrayNew(kMailPathSize, 0);
    char out[kMailFieldSize] = "x";
    long count = 5;
    for (int unloaded = 0; unloaded < 2; ++unloaded) {
        SCOPED_TRACE(unloaded);
        if (unloaded) {
            MailUnload();
            EXPECT_FALSE(MailIsAvailable());
            EXPECT_FALSE(MailLogon(nullptr, nullptr));
        }
        EXPECT_EQ(MAIL_UNAVAILABLE, MailSend(nullptr, "Compta", "s", "n", nullptr));
        EXPECT_EQ(MAIL_UNAVAILABLE, MailSendDialog(nullptr, "", "s", "n", nullptr));
        EXPECT_EQ(MAIL_UNAVAILABLE, MailSendFax(nullptr, "", "01", "s", "n", files));
        EXPECT_EQ(MAIL_UNAVAILABLE, MailFindFirst(nullptr, FALSE));
        EXPECT_EQ(MAIL_UNAVAILABLE, MailFindNext(nullptr));
        EXPECT_TRUE(MailIsEnd());
        EXPECT_EQ(MAIL_UNAVAILABLE, MailPeekCurrent(nullptr, out, out, &count));
        EXPECT_EQ(MAIL_UNAVAILABLE, MailReadCurrent(nullptr, TRUE, out, out, out, path, path));
        EXPECT_EQ(MAIL_UNAVAILABLE, MailDeleteCurrent(nullptr));
        EXPECT_EQ(unloaded == 0, MailLogoff(nullptr)); // nothing open: done, unless no library
    }
    EXPECT_TRUE(journal().empty());
    HdlArrayFree(files);

    ASSERT_EQ(0, MailLoad());
    SetEnvironmentVariableA("MAPI_STANDIN_DIR", (dir + "\\absent").c_str());
    EXPECT_FALSE(MailLogon(nullptr, nullptr)) << "the client refuses the logon";
    EXPECT_TRUE(MailIsEnd());
}

} // namespace
