// SPDX-License-Identifier: GPL-2.0-or-later
// The conversation with Tomus inside one process: test server windows
// answer WM_DDE_INITIATE, the client routes its DDE messages to
// ConcordanceDdeMessage as ClientWindow does, and the recorded sequences
// and the execute request's bytes are compared with what they must be.
#include "links/concordance.h"

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/shared_memory.h"
#include "links/links_fixture.h"
#include "packages/entry_list.h"
#include "pm/pm.h"
#include "seams/seam.h"
#include "shell/globals.h"
#include "support/msgbox_recorder.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/win/recorder.h"

namespace {

// The terminator is appended by hand because building a string from a literal stops before it. It
// travels with the request: 19 characters and the terminator make the 20 of cbData.
const std::string Execute = std::string("[GoTo(\"Genesis 1\")]") + '\0';

// One process plays both sides. Windows made by Server answer the broadcast WM_DDE_INITIATE,
// client_ stands in for the program's client window, and Handle routes the messages of both.
// Messages are checked in the recorder, and the blocks that came with them in received_, because a
// block itself is gone once its message has been handled.
class Concordance : public WinTestBase {
 protected:
  void SetUp() override {
    WinTestBase::SetUp();
    hab = hab_;
    // An object window is not a child of the desktop, so the client does not receive its own
    // broadcast WM_DDE_INITIATE.
    client_ = CreateRecorder(HWND_OBJECT);
    SetRecorderHandler([this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return Handle(hwnd, msg, mp1, mp2); });
    // From this reading command 5210 takes Genesis 1 and command 5220 takes Matthew 1, the first
    // chapter after each label. Tests that don't call UseReadings rely on it.
    UseReadings({{"Through the Bible", "Morning: Genesis 1-2 / Evening: Matthew 1", ""}});
  }

  void TearDown() override {
    // Ends any wait for a started Tomus that a test left behind.
    for (int tick = 0; tick < 100; ++tick) RetryConcordanceLink(client_);
    hab = 0;
    PmSeamFailSharedMemory(false);
    FreeEntryList();
    // A test stopped by a failed ASSERT may leave the conversation open, and an open conversation
    // would refuse each later OpenConcordanceLink.
    ConcordanceConversation = {0, 0, 0};
    WinTestBase::TearDown();
  }

  // This one handler serves all recorder windows, so it tells them apart by handle. An empty
  // result leaves the message to the recorder's own handling. The client's messages return early,
  // so what reaches Keep was sent to another window.
  std::optional<MRESULT> Handle(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (hwnd == client_ && ((msg >= WM_DDE_INITIATE && msg <= WM_DDE_INITIATEACK) || msg == WM_DDE_LAST)) {
      return ConcordanceDdeMessage(hwnd, msg, mp1, mp2);
    }
    // Looking with count first keeps the index below from adding an empty entry for windows that
    // are no servers.
    if (msg == WM_DDE_INITIATE && servers_.count(hwnd)) {
      for (const auto& [server, app, topic] : servers_[hwnd]) {
        // The first parameter of WM_DDE_INITIATE is the asking window. The answer is sent, not
        // posted, so it reaches the client while its initiate call is still running. The answering
        // window comes from the entry and may differ from hwnd.
        WinDdeRespond(HWNDFROMMP(mp1), server, app.c_str(), topic.c_str(), nullptr);
      }
    }
    // WM_DDE_TERMINATE comes with a null mp2 and so leaves nothing to keep.
    if (msg >= WM_DDE_REQUEST && msg <= WM_DDE_TERMINATE && mp2) Keep(hwnd, msg, mp2);
    return std::nullopt;
  }

  // A server's copy of what it received (the block itself goes back when
  // the message has been handled).
  void Keep(HWND hwnd, ULONG msg, MPARAM mp2) {
    const PDDESTRUCT dde = static_cast<PDDESTRUCT>(PVOIDFROMMP(mp2));
    // The data is the last part of the block, so its offset plus its length covers the fixed part,
    // the item name and the data.
    const size_t size = size_t(dde->offabData) + dde->cbData;
    // A later block with the same window and message replaces the earlier one.
    received_[{hwnd, msg}] = std::string(static_cast<const char*>(PVOIDFROMMP(mp2)), size);
  }

  // The bytes of the last DDESTRUCT the window received with msg.
  std::string Received(HWND hwnd, ULONG msg) { return received_[{hwnd, msg}]; }

  // A top-level window that answers WM_DDE_INITIATE with WinDdeRespond for
  // itself under these names.
  HWND Server(const std::string& app, const std::string& topic) {
    // The server has to be a child of the desktop, because the initiate broadcast goes to
    // top-level windows; an object window would not be asked.
    const HWND server = CreateRecorder(HWND_DESKTOP, 1, 0);
    servers_[server].push_back({server, app, topic});
    return server;
  }

  // The bytes of a DDESTRUCT as the layer lays it out for these values.
  static std::string StructBytes(ULONG cbData, USHORT status, const std::string& item, const std::string& data) {
    // The item name starts right after the 12 fixed bytes and the data after the name's
    // terminator. For "Verses" that is 12 + 6 + 1 = 19.
    DDESTRUCT fixed{cbData, status, DDEFMT_TEXT, 12, USHORT(12 + item.size() + 1)};
    return std::string(reinterpret_cast<const char*>(&fixed), sizeof fixed) + item + '\0' + data;
  }

  PDDESTRUCT NewStruct(USHORT status, const std::string& data) {
    // The data goes in without a terminator, so "John 1:1" gives a cbData of 8. The block is meant
    // to be handed to WinDdePostMsg and not freed by the test.
    return PmDdeNewStruct(DDEFMT_TEXT, "Verses", data.data(), ULONG(data.size()), status);
  }

  struct Answer {
    HWND server;
    std::string app;
    std::string topic;
  };

  // A "tomus" on PATH that only notes that it was started; the test binary
  // has no Tomus beside it.
  void InstallFakeTomus() {
    const std::string program = programs_.path() + "/tomus";
    // PATH holds nothing but the temporary folder, so the script names its shell by full path and
    // uses echo, which the shell has built in. It appends, so the file exists from the first start
    // on.
    std::ofstream(program) << "#!/bin/sh\necho started >> '" << StartedFile() << "'\n";
    chmod(program.c_str(), 0755);
  }
  std::string StartedFile() const { return programs_.path() + "/started"; }
  bool WaitUntilStarted() const {
    // The program runs as a process of its own and writes its file some time later. The wait polls
    // every 50 ms and gives up after 100 rounds, about five seconds.
    for (int wait = 0; wait < 100 && !std::filesystem::exists(StartedFile()); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::filesystem::exists(StartedFile());
  }

  // This has to be declared before path_, whose initializer asks it for the folder; members are
  // built in the order of their declaration.
  ScopedTempDir programs_;
  // PATH is replaced and not extended, so a Tomus installed on the machine running the tests is
  // not found.
  ScopedEnv path_{"PATH", programs_.path().c_str()};
  ScopedEnv noBusAddress_{"DBUS_SESSION_BUS_ADDRESS", nullptr};
  ScopedEnv noRuntimeDir_{"XDG_RUNTIME_DIR", nullptr};
  MessageBoxRecorder boxes_;
  HWND client_ = 0;
  // The key is the window that is asked; each entry names the window that answers, so one initiate
  // can bring several answers in a fixed order.
  std::map<HWND, std::vector<Answer>> servers_;
  std::map<std::pair<HWND, ULONG>, std::string> received_;
};

TEST_F(Concordance, MorningReadingGoesToTomusAsOneExecute) {
  const HWND tomus = Server("TOMUS", "Verses");
  ClearRecorded();
  SendConcordanceReference(client_, 5210);
  // The execute and the terminate are posted, so they reach the server only when the queue is
  // pumped; the initiate has already been handled by then.
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(RecordedFor(tomus), {{WM_DDE_INITIATE, Via::Sent, client_, AnyParam},
                                                {WM_DDE_EXECUTE, Via::Posted, client_, AnyParam},
                                                {WM_DDE_TERMINATE, Via::Posted, client_, 0}}));
  // The client gets nothing but the acknowledgement of its initiate. It ends the conversation on
  // its own, without waiting for a reply to the execute or the terminate.
  EXPECT_TRUE(SameMessages(RecordedFor(client_), {{WM_DDE_INITIATEACK, Via::Sent, tomus, AnyParam}}));
  // cbData 20, offabData 19: the item "Verses" and the execute string with
  // its terminator follow the 12 fixed bytes.
  EXPECT_EQ(Received(tomus, WM_DDE_EXECUTE), StructBytes(20, 0, "Verses", Execute));
  EXPECT_TRUE(boxes_.calls().empty());
  EXPECT_EQ(ConcordanceConversation.Connected, 0);
  EXPECT_EQ(ConcordanceConversation.ServerWindow, 0u);
  EXPECT_EQ(ConcordanceConversation.ClientWindow, 0u);
}

struct ExecuteCase {
  const char* name;
  USHORT command;
  const char* title;
  const char* text;
  const char* reference;
  const char* execute;
};

// A link command sends a single place: "John 3:16, 17" is cut at the comma and "Romans 8:28-30" at
// the dash. Empty parentheses in a quiz answer still send a request, with an empty reference.
const ExecuteCase ExecuteCases[] = {
    {"Evening", 5220, "Through the Bible", "Morning: Genesis 1-2 / Evening: Matthew 1", "", "[GoTo(\"Matthew 1\")]"},
    {"Quiz", 5230, "Daily Bible Quiz", "Who?", "Moses (John 3:16, 17)", "[GoTo(\"John 3:16\")]"},
    {"DailyVerse", 5240, "New International Version", "For we know", "- Romans 8:28-30", "[GoTo(\"Romans 8:28\")]"},
    {"EmptyQuizAnswer", 5230, "Daily Bible Quiz", "Who?", "Moses ()", "[GoTo(\"\")]"},
};

TEST_F(Concordance, EachCommandSendsItsReference) {
  const HWND tomus = Server("TOMUS", "Verses");
  for (const ExecuteCase& row : ExecuteCases) {
    SCOPED_TRACE(row.name);
    UseReadings({{row.title, row.text, row.reference}});
    // Cleared for each row, or a command that sent nothing could pass on the bytes of the row
    // before.
    received_.clear();
    SendConcordanceReference(client_, row.command);
    PumpUntilIdle();
    const std::string execute = std::string(row.execute) + '\0';
    EXPECT_EQ(Received(tomus, WM_DDE_EXECUTE), StructBytes(ULONG(execute.size()), 0, "Verses", execute));
  }
}

TEST_F(Concordance, AReadingGoesToTomusWholeAsOneList) {
  const HWND tomus = Server("TOMUS", "Verses");
  UseReadings({{"Daily Bible Quiz", "Who?", "Moses (John 3:16)", '\\'},
               {"Through the Bible", "Morning: Genesis 1-2 / Evening: Matthew 1", "(day 1 of 365)"}});
  // A list longer than the reference a link command sends.
  CopyField(EntryList->Next->FirstPiece.Text, TextPieceSize,
            "Morning: 1 Chronicles 25-27 / Evening: 2 Corinthians 7, Psalms 119:1-88");
  ClearRecorded();
  SendReadingToConcordance(client_, EntryList->Next);
  PumpUntilIdle();
  // Unlike the link commands, a whole reading keeps its ranges and lists. The labels go, and the
  // morning and evening parts are joined by a semicolon.
  const std::string execute = std::string("[GoTo(\"1 Chronicles 25-27; 2 Corinthians 7, Psalms 119:1-88\")]") + '\0';
  EXPECT_EQ(Received(tomus, WM_DDE_EXECUTE), StructBytes(ULONG(execute.size()), 0, "Verses", execute));
  EXPECT_TRUE(SameMessages(RecordedFor(tomus), {{WM_DDE_INITIATE, Via::Sent, client_, AnyParam},
                                                {WM_DDE_EXECUTE, Via::Posted, client_, AnyParam},
                                                {WM_DDE_TERMINATE, Via::Posted, client_, 0}}));
  EXPECT_TRUE(boxes_.calls().empty());
  EXPECT_EQ(ConcordanceConversation.Connected, 0);
}

TEST_F(Concordance, AReadingWithoutReferencesWarnsAndNeverInitiates) {
  const HWND tomus = Server("TOMUS", "Verses");
  UseReadings({{"A Thought", "Be still.", "", '\0'}});
  EntryList->PlanDay = -1;
  ClearRecorded();
  SendReadingToConcordance(client_, EntryList);
  // A null reading adds no warning, so the two calls together give the one box expected below.
  SendReadingToConcordance(client_, nullptr);
  PumpUntilIdle();
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_TRUE(IsWarning(boxes_.calls()[0], "Unable to parse Scripture reference.", "Unknown Format", client_));
  EXPECT_TRUE(SameMessages(RecordedFor(tomus), {}));
}

TEST_F(Concordance, AStartedTomusGetsTheWholeListOnceItAnswers) {
  InstallFakeTomus();
  UseReadings({{"Through the Bible", "Morning: Ezra 1-3 / Evening: Acts 2:1-21, Psalms 104", ""}});
  SendReadingToConcordance(client_, EntryList);
  ASSERT_TRUE(WaitUntilStarted());
  // The server appears only after the program was started, so the first attempt found nobody and
  // the reference had to wait.
  const HWND tomus = Server("TOMUS", "Verses");
  // Tests call this themselves in place of the link timer, which lets them decide when each tick
  // happens.
  RetryConcordanceLink(client_);
  PumpUntilIdle();
  // The waiting reference is the full list, with its ranges, and not the short form that a link
  // command sends.
  const std::string execute = std::string("[GoTo(\"Ezra 1-3; Acts 2:1-21, Psalms 104\")]") + '\0';
  EXPECT_EQ(Received(tomus, WM_DDE_EXECUTE), StructBytes(ULONG(execute.size()), 0, "Verses", execute));
}

struct NamesCase {
  const char* name;
  const char* app;
  const char* topic;
  bool opens;
};

// Both names are compared with their case, and an answer under empty names is no wildcard. Such a
// server does answer, but the link stays closed and both window handles stay 0.
const NamesCase NamesCases[] = {
    {"ExactNames", "TOMUS", "Verses", true},
    {"ApplicationInOtherCase", "Tomus", "Verses", false},
    {"TopicInOtherCase", "TOMUS", "VERSES", false},
    {"EmptyNames", "", "", false},
};

TEST_F(Concordance, OnlyExactNamesOpenTheConversation) {
  for (const NamesCase& row : NamesCases) {
    SCOPED_TRACE(row.name);
    const HWND server = Server(row.app, row.topic);
    EXPECT_EQ(OpenConcordanceLink(client_), row.opens ? 1 : 0);
    EXPECT_EQ(ConcordanceConversation.ServerWindow, row.opens ? server : 0u);
    EXPECT_EQ(ConcordanceConversation.ClientWindow, row.opens ? client_ : 0u);
    // Closing reports 0 when there was no conversation, so the result follows that of the open.
    EXPECT_EQ(CloseConcordanceLink(), row.opens ? 1 : 0);
    // A server left over from this row would be asked again in the next ones and could open a link
    // they expect to fail.
    WinDestroyWindow(server);
  }
}

TEST_F(Concordance, AServerAnsweringAfterTheFirstIsTerminated) {
  const HWND tomus = Server("TOMUS", "Verses");
  // As an object window it is not asked itself, so the single message it records comes from the
  // answer given in its name.
  const HWND second = CreateRecorder(HWND_OBJECT);
  // Tomus answers first, then a second server answers in the same call,
  // under names that would not open a conversation anyway.
  servers_[tomus].push_back({second, "OTHER", "Topic"});
  ClearRecorded();
  SendConcordanceReference(client_, 5210);
  PumpUntilIdle();
  // The surplus answer is turned away with a terminate of its own, while the conversation with the
  // first server goes on and delivers the execute.
  EXPECT_TRUE(SameMessages(RecordedFor(second), {{WM_DDE_TERMINATE, Via::Posted, client_, 0}}));
  EXPECT_FALSE(Received(tomus, WM_DDE_EXECUTE).empty());
}

TEST_F(Concordance, NoServerShowsTheDdeErrorAndPostsNothing) {
  // This window receives the broadcast but has no entry in servers_, so it gives no answer. No
  // fake program is installed either, so the warning comes at once, without a wait.
  const HWND silent = CreateRecorder(HWND_DESKTOP, 1, 0);
  ClearRecorded();
  SendConcordanceReference(client_, 5210);
  PumpUntilIdle();
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_TRUE(IsWarning(boxes_.calls()[0],
                        "Unable to link with server. Please make sure that Tomus (1.2 or higher) is running.",
                        "DDE Error", client_));
  EXPECT_TRUE(SameMessages(RecordedFor(silent), {{WM_DDE_INITIATE, Via::Sent, client_, AnyParam}}));
}

// No Tomus answers: the one on PATH is started, and the retries of the
// link timer send the reference once it answers, without a message box.
TEST_F(Concordance, StartedTomusGetsTheReferenceOnceItAnswers) {
  InstallFakeTomus();
  SendConcordanceReference(client_, 5210);
  PumpUntilIdle();
  EXPECT_TRUE(boxes_.calls().empty());
  ASSERT_TRUE(WaitUntilStarted());
  RetryConcordanceLink(client_);  // not answering yet: the wait goes on
  EXPECT_TRUE(boxes_.calls().empty());
  const HWND tomus = Server("TOMUS", "Verses");
  ClearRecorded();
  RetryConcordanceLink(client_);
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(RecordedFor(tomus), {{WM_DDE_INITIATE, Via::Sent, client_, AnyParam},
                                                {WM_DDE_EXECUTE, Via::Posted, client_, AnyParam},
                                                {WM_DDE_TERMINATE, Via::Posted, client_, 0}}));
  EXPECT_EQ(Received(tomus, WM_DDE_EXECUTE), StructBytes(20, 0, "Verses", Execute));
  EXPECT_EQ(ConcordanceConversation.Connected, 0);
  // The wait has ended: a further tick links nothing and says nothing.
  ClearRecorded();
  RetryConcordanceLink(client_);
  EXPECT_TRUE(SameMessages(RecordedFor(tomus), {}));
  EXPECT_TRUE(boxes_.calls().empty());
}

// A second link command while Tomus starts sends its own reference when
// Tomus answers.
TEST_F(Concordance, ACommandWhileTomusStartsReplacesTheWaitingReference) {
  InstallFakeTomus();
  SendConcordanceReference(client_, 5210);
  ASSERT_TRUE(WaitUntilStarted());
  SendConcordanceReference(client_, 5220);
  const HWND tomus = Server("TOMUS", "Verses");
  RetryConcordanceLink(client_);
  PumpUntilIdle();
  // The first command's Genesis 1 is no longer waiting; the evening reference of the second took
  // its place.
  const std::string evening = std::string("[GoTo(\"Matthew 1\")]") + '\0';
  EXPECT_EQ(Received(tomus, WM_DDE_EXECUTE), StructBytes(ULONG(evening.size()), 0, "Verses", evening));
  EXPECT_TRUE(boxes_.calls().empty());
}

// A started Tomus that never answers: the message comes after ten seconds
// of ticks (40 of 250 ms), once, and nothing is posted.
TEST_F(Concordance, TomusNotAnsweringInTimeShowsTheDdeErrorOnce) {
  InstallFakeTomus();
  const HWND silent = CreateRecorder(HWND_DESKTOP, 1, 0);
  SendConcordanceReference(client_, 5210);
  ASSERT_TRUE(WaitUntilStarted());
  // These are ticks 1 to 39, all inside the ten seconds, so no message may appear yet. The single
  // call further down is the fortieth.
  for (int tick = 1; tick < 40; ++tick) RetryConcordanceLink(client_);
  EXPECT_TRUE(boxes_.calls().empty());
  ClearRecorded();
  RetryConcordanceLink(client_);
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_TRUE(IsWarning(boxes_.calls()[0],
                        "Unable to link with server. Please make sure that Tomus (1.2 or higher) is running.",
                        "DDE Error", client_));
  // The wait ended with the message, so a further tick must not show it again.
  RetryConcordanceLink(client_);
  EXPECT_EQ(boxes_.calls().size(), 1u);
  // This covers what was recorded since the ClearRecorded above, the fortieth tick and the one
  // after it.
  for (const auto& message : RecordedFor(silent)) EXPECT_EQ(message.msg, ULONG(WM_DDE_INITIATE));
}

// While a conversation is open the command fails at once, as before, and
// starts nothing.
TEST_F(Concordance, AnOpenConversationFailsTheCommandWithoutStartingTomus) {
  // The program is on PATH so that a start, if one happened, would leave its file and be noticed.
  InstallFakeTomus();
  Server("TOMUS", "Verses");
  ASSERT_EQ(OpenConcordanceLink(client_), 1);
  SendConcordanceReference(client_, 5210);
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_EQ(boxes_.calls()[0].caption, "DDE Error");
  // A start would show only after a moment, because it happens in another process, so the test
  // waits before it checks that the file is missing.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(std::filesystem::exists(StartedFile()));
  CloseConcordanceLink();
}

TEST_F(Concordance, AnOpenConversationRefusesASecondOpen) {
  Server("TOMUS", "Verses");
  ASSERT_EQ(OpenConcordanceLink(client_), 1);
  // A copy taken before the second open, to show that the refused call leaves the server of the
  // running conversation in place.
  const CONCORDANCECONVERSATION open = ConcordanceConversation;
  EXPECT_EQ(OpenConcordanceLink(client_), 0);
  EXPECT_EQ(ConcordanceConversation.ServerWindow, open.ServerWindow);
  EXPECT_EQ(CloseConcordanceLink(), 1);
  EXPECT_EQ(CloseConcordanceLink(), 0);
}

struct RefusedCommandCase {
  const char* name;
  USHORT command;
  const char* title;
  const char* text;
  const char* caption;
};

// The caption tells the failures apart: a missing plan gives "Unable to Comply", while a plan
// whose label or reference is missing gives "Unknown Format". An empty morning part is refused,
// unlike the empty quiz parentheses in ExecuteCases, which are sent.
const RefusedCommandCase RefusedCommands[] = {
    {"PlanMissing", 5210, "Daily Psalm", "Morning: Genesis 1 / x", "Unable to Comply"},
    {"LabelMissing", 5220, "Through the Bible", "Genesis 1", "Unknown Format"},
    {"EmptyMorningReading", 5210, "Through the Bible", "Morning: / Evening: Mark 1", "Unknown Format"},
};

TEST_F(Concordance, AFailedExtractionWarnsAndNeverInitiates) {
  const HWND tomus = Server("TOMUS", "Verses");
  for (const RefusedCommandCase& row : RefusedCommands) {
    SCOPED_TRACE(row.name);
    UseReadings({{row.title, row.text, ""}});
    ClearRecorded();
    // The recorder keeps its calls from row to row, so each row counts from where the last one
    // stopped.
    const size_t before = boxes_.calls().size();
    SendConcordanceReference(client_, row.command);
    PumpUntilIdle();
    ASSERT_EQ(boxes_.calls().size(), before + 1);
    EXPECT_EQ(boxes_.calls().back().caption, row.caption);
    EXPECT_EQ(boxes_.calls().back().style, ULONG(MB_OK | MB_WARNING));
    // Extraction comes before the link is opened, so a refused command doesn't even send the
    // initiate.
    EXPECT_TRUE(SameMessages(RecordedFor(tomus), {}));
  }
}

TEST_F(Concordance, NoMemoryForTheRequestClosesWithoutExecute) {
  const HWND tomus = Server("TOMUS", "Verses");
  ClearRecorded();
  PmSeamFailSharedMemory(true);
  SendConcordanceReference(client_, 5210);
  // Only the send runs without memory; the switch is off again before the queue is pumped.
  PmSeamFailSharedMemory(false);
  PumpUntilIdle();
  // The conversation is opened before the request block is allocated, so it has to be closed
  // again. The terminate carries no block and gets through without memory.
  EXPECT_TRUE(SameMessages(RecordedFor(tomus), {{WM_DDE_INITIATE, Via::Sent, client_, AnyParam},
                                                {WM_DDE_TERMINATE, Via::Posted, client_, 0}}));
  EXPECT_TRUE(boxes_.calls().empty());
  EXPECT_EQ(ConcordanceConversation.Connected, 0);
}

TEST_F(Concordance, DataAskingForAnAckIsAnsweredWithTheSameStruct) {
  const HWND tomus = Server("TOMUS", "Verses");
  const HWND stranger = CreateRecorder(HWND_OBJECT);
  ASSERT_EQ(OpenConcordanceLink(client_), 1);
  // Three blocks differ in one point each: the first asks for an acknowledgement, the second does
  // not, and the third asks but comes from a window that is not the server. Only the first is
  // answered.
  WinDdePostMsg(client_, tomus, WM_DDE_DATA, NewStruct(DDE_FACKREQ, "John 1:1"), DDEPM_RETRY);
  WinDdePostMsg(client_, tomus, WM_DDE_DATA, NewStruct(0, "no ack wanted"), DDEPM_RETRY);
  WinDdePostMsg(client_, stranger, WM_DDE_DATA, NewStruct(DDE_FACKREQ, "not the server"), DDEPM_RETRY);
  // The three blocks are still in the queue, so this drops only the messages of the open.
  ClearRecorded();
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(RecordedFor(tomus), {{WM_DDE_ACK, Via::Posted, client_, AnyParam}}));
  EXPECT_TRUE(SameMessages(RecordedFor(stranger), {}));
  // The block goes back as it came, with the status still DDE_FACKREQ and the data included.
  EXPECT_EQ(Received(tomus, WM_DDE_ACK), StructBytes(8, DDE_FACKREQ, "Verses", "John 1:1"));
  CloseConcordanceLink();
}

TEST_F(Concordance, TerminateFromTheServerClosesTheConversationSilently) {
  const HWND tomus = Server("TOMUS", "Verses");
  const HWND stranger = CreateRecorder(HWND_OBJECT);
  ASSERT_EQ(OpenConcordanceLink(client_), 1);
  // A terminate counts only when it comes from the window the conversation is with; the stranger's
  // leaves Connected at 1.
  WinDdePostMsg(client_, stranger, WM_DDE_TERMINATE, nullptr, DDEPM_RETRY);
  PumpUntilIdle();
  EXPECT_EQ(ConcordanceConversation.Connected, 1);
  WinDdePostMsg(client_, tomus, WM_DDE_TERMINATE, nullptr, DDEPM_RETRY);
  ClearRecorded();
  PumpUntilIdle();
  EXPECT_EQ(ConcordanceConversation.Connected, 0);
  EXPECT_EQ(ConcordanceConversation.ServerWindow, 0u);
  EXPECT_EQ(ConcordanceConversation.ClientWindow, 0u);
  // The client sends no terminate in return, and closing afterwards finds nothing to close.
  EXPECT_TRUE(SameMessages(RecordedFor(tomus), {}));
  EXPECT_EQ(CloseConcordanceLink(), 0);
}

TEST_F(Concordance, AcknowledgementsAfterTheConversationAreReleased) {
  const HWND tomus = Server("TOMUS", "Verses");
  PDDESTRUCT ack = NewStruct(DDE_FACK, "");
  // What WinDdePostMsg hands the client is the layer's copy: catch it.
  PDDESTRUCT arrived = nullptr;
  // This wraps the usual handler to note the block's address on its way to the link. The address
  // is only compared by the free call below; the block must not be read after it has been handled.
  SetRecorderHandler([&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
    if (hwnd != client_ || msg != WM_DDE_ACK) return Handle(hwnd, msg, mp1, mp2);
    arrived = static_cast<PDDESTRUCT>(PVOIDFROMMP(mp2));
    return ConcordanceDdeMessage(hwnd, msg, mp1, mp2);
  });
  WinDdePostMsg(client_, tomus, WM_DDE_ACK, ack, DDEPM_RETRY);
  PumpUntilIdle();
  ASSERT_NE(arrived, nullptr);
  // Freeing the block a second time fails, which shows that it had already been released. A result
  // of 0 would mean it was still allocated.
  EXPECT_EQ(DosFreeMem(arrived), ULONG(ERROR_INVALID_PARAMETER));
}

// A peer that floods the client with blocks of every DDE message number,
// inside a conversation and after it, leaves no memory behind: the
// client's routing sends 0xAA to 0xAE to the default procedure and 0xAF to
// the link, and each block goes back once its message has been handled.
TEST_F(Concordance, BlocksOfEveryMessageNumberAreReleased) {
  const HWND tomus = Server("TOMUS", "Verses");
  // Taken before the conversation opens, so the comparison at the end also covers blocks the link
  // itself allocated on the way.
  const PmSharedMemoryUse before = PmSharedMemoryInUse();
  ASSERT_EQ(OpenConcordanceLink(client_), 1);
  // Round 0 runs inside the conversation and round 1 after it was closed, so both ways of handling
  // a block are covered.
  for (int round = 0; round < 2; ++round) {
    for (ULONG msg = WM_DDE_REQUEST; msg <= WM_DDE_LAST; ++msg) {
      // A terminate would end the conversation in the middle of round 0, and WM_DDE_INITIATEACK
      // does not carry a DDESTRUCT. That leaves 13 message numbers in each round.
      if (msg == WM_DDE_INITIATEACK || msg == WM_DDE_TERMINATE) continue;
      const std::string data(60 * 1000, 'd');
      // Asking for an acknowledgement also makes the client send blocks back to the server, and
      // those have to be released as well.
      PDDESTRUCT block = PmDdeNewStruct(DDEFMT_TEXT, "Verses", data.data(), ULONG(data.size()), DDE_FACKREQ);
      ASSERT_NE(block, nullptr);
      WinDdePostMsg(client_, tomus, msg, block, DDEPM_RETRY);
    }
    PumpUntilIdle();
    if (round == 0) CloseConcordanceLink();
  }
  // Handles what is still queued, so that no block waiting in a message is counted as in use.
  PumpUntilIdle();
  EXPECT_EQ(PmSharedMemoryInUse().blocks, before.blocks);
  EXPECT_EQ(PmSharedMemoryInUse().bytes, before.bytes);
}

TEST_F(Concordance, OtherDdeMessagesGetTheDefaultResult) {
  for (ULONG msg : {ULONG(WM_DDE_REQUEST), ULONG(WM_DDE_ADVISE), ULONG(WM_DDE_POKE), ULONG(WM_DDE_LAST)}) {
    SCOPED_TRACE(MessageName(msg));
    // The link is called directly, with no conversation open and no block. Its result has to match
    // the default procedure's, because the caller returns it as the window's own answer.
    EXPECT_EQ(ConcordanceDdeMessage(client_, msg, MPFROMHWND(client_), MPVOID),
              WinDefWindowProc(client_, msg, MPFROMHWND(client_), MPVOID));
    EXPECT_EQ(ConcordanceConversation.Connected, 0);
  }
}

}  // namespace
