// SPDX-License-Identifier: GPL-2.0-or-later
// DDE inside one process: WM_DDE_INITIATE reaches every other top-level
// window (a frame through its client) while WinDdeInitiate runs, each
// WinDdeRespond delivers WM_DDE_INITIATEACK to the client at once, and
// posted messages carry the receiver's own copy of the DDESTRUCT.
#include "pm/dde.h"

#include <cstring>
#include <map>
#include <string>

#include "base/shared_memory.h"
#include "pm/dos.h"
#include "pm/win.h"
#include "seams/seam.h"
#include "support/scoped_env.h"
#include "support/win/recorder.h"

namespace {

// The names of a DDEINIT as the receiver saw them.
struct SeenInit {
  // The window named in mp1: the client for WM_DDE_INITIATE, the answering server for
  // WM_DDE_INITIATEACK.
  HWND from = 0;
  std::string app;
  std::string topic;
  ULONG cb = 0;
};

// Fixture whose recorder handler plays the servers: it notes the DDEINIT of each initiate and
// acknowledgement and, for windows registered with Answers, responds from inside the
// WM_DDE_INITIATE. WinDdeRespond sends the acknowledgement at once, so the handler runs again,
// nested, for the client before the first call is done. Tests that set their own handler replace
// this one and get no answers from it.
class Dde : public WinTestBase {
 protected:
  void SetUp() override {
    WinTestBase::SetUp();
    SetRecorderHandler([this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
      if (msg == WM_DDE_INITIATE || msg == WM_DDE_INITIATEACK) Remember(hwnd, msg, mp1, mp2);
      // The count test comes first because operator[] would add an empty entry for a window that
      // should stay silent.
      if (msg == WM_DDE_INITIATE && answers_.count(hwnd)) {
        const auto& [app, topic] = answers_[hwnd];
        WinDdeRespond(HWNDFROMMP(mp1), hwnd, app.c_str(), topic.c_str(), nullptr);
      }
      return std::nullopt;
    });
  }

  void Remember(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const DDEINIT* init = static_cast<const DDEINIT*>(PVOIDFROMMP(mp2));
    // The strings are copied, so a test can read them after the message is done. A second message
    // of the same kind to the same window overwrites this entry, which is why acknowledgements
    // also go into acksSeen_.
    seen_[{hwnd, msg}] = SeenInit{HWNDFROMMP(mp1), init->pszAppName, init->pszTopic, init->cb};
    if (msg == WM_DDE_INITIATEACK) acksSeen_.push_back(seen_[{hwnd, msg}]);
  }

  // The window answers WM_DDE_INITIATE with WinDdeRespond under these names.
  void Answers(HWND server, const std::string& app, const std::string& topic) { answers_[server] = {app, topic}; }

  static PDDESTRUCT Struct(const std::string& item, const std::string& data, USHORT status) {
    // The length comes from the string object, so data may hold NUL bytes. The block belongs to
    // the caller until it is posted or freed.
    PDDESTRUCT dde = PmDdeNewStruct(DDEFMT_TEXT, item.c_str(), data.data(), ULONG(data.size()), status);
    EXPECT_NE(dde, nullptr);
    return dde;
  }

  // Other processes on a session bus must not take part.
  ScopedEnv noBusAddress_{"DBUS_SESSION_BUS_ADDRESS", nullptr};
  // A D-Bus client may look for the session bus under this directory when the address variable is
  // missing. Both members exist before SetUp runs and last until after TearDown.
  ScopedEnv noRuntimeDir_{"XDG_RUNTIME_DIR", nullptr};
  std::map<HWND, std::pair<std::string, std::string>> answers_;
  std::map<std::pair<HWND, ULONG>, SeenInit> seen_;
  std::vector<SeenInit> acksSeen_;  // every WM_DDE_INITIATEACK, in order
};

TEST_F(Dde, InitiateReachesEveryOtherTopLevelWindowAtOnce) {
  const HWND frameOfClient = CreateRecorder(HWND_DESKTOP, 1, 0);
  const HWND client = CreateRecorder(frameOfClient, 2, 0);
  const HWND first = CreateRecorder(HWND_DESKTOP, 3, 0);
  const HWND second = CreateRecorder(HWND_DESKTOP, 4, 0);
  const HWND childOfFirst = CreateRecorder(first, 5, 0);
  // Drops what creating the windows recorded, so the exact lists below hold only the traffic of
  // WinDdeInitiate.
  ClearRecorded();
  ASSERT_TRUE(WinDdeInitiate(client, "TOMUS", "Verses", nullptr));
  // Each receiver expects the same message, with the client in mp1 and any address for the DDEINIT
  // in mp2.
  const auto initiate = [client](HWND) { return ExpectedMessage{WM_DDE_INITIATE, Via::Sent, client, AnyParam}; };
  EXPECT_TRUE(SameMessages(RecordedFor(first), {initiate(first)}));
  EXPECT_TRUE(SameMessages(RecordedFor(second), {initiate(second)}));
  // The client's own frame is left out although it is top-level, and a child window such as
  // childOfFirst is not asked either.
  EXPECT_TRUE(SameMessages(RecordedFor(frameOfClient), {}));
  EXPECT_TRUE(SameMessages(RecordedFor(client), {}));
  EXPECT_TRUE(SameMessages(RecordedFor(childOfFirst), {}));
  const SeenInit seen = seen_[{first, WM_DDE_INITIATE}];
  EXPECT_EQ(seen.app, "TOMUS");
  EXPECT_EQ(seen.topic, "Verses");
  EXPECT_EQ(seen.cb, sizeof(DDEINIT));
}

TEST_F(Dde, AFrameAnswersThroughItsClient) {
  const HWND client = CreateRecorder(HWND_OBJECT);
  ULONG flags = FCF_TITLEBAR;
  HWND serverClient = 0;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, RecorderClass, "Server", 0, 0, 1, &serverClient);
  ASSERT_NE(frame, 0u);
  // Registered for the client window, not the frame: the message has to reach serverClient for an
  // answer, and the acknowledgement then names serverClient as its sender.
  Answers(serverClient, "TOMUS", "Verses");
  ClearRecorded();
  WinDdeInitiate(client, "TOMUS", "Verses", nullptr);
  EXPECT_TRUE(SameMessages(RecordedFor(serverClient), {{WM_DDE_INITIATE, Via::Sent, client, AnyParam}}));
  EXPECT_TRUE(SameMessages(RecordedFor(client), {{WM_DDE_INITIATEACK, Via::Sent, serverClient, AnyParam}}));
}

TEST_F(Dde, EachRespondAcknowledgesBeforeInitiateReturns) {
  const HWND client = CreateRecorder(HWND_OBJECT);
  const HWND tomus = CreateRecorder(HWND_DESKTOP, 1, 0);
  const HWND other = CreateRecorder(HWND_DESKTOP, 2, 0);
  CreateRecorder(HWND_DESKTOP, 3, 0);  // stays silent
  Answers(tomus, "TOMUS", "Verses");
  Answers(other, "tomus", "");
  ClearRecorded();
  WinDdeInitiate(client, "TOMUS", "Verses", nullptr);
  // Nothing waits in the queue: the acknowledgements were sent, not posted.
  QMSG qmsg;
  EXPECT_FALSE(WinPeekMsg(hab_, &qmsg, 0, WM_DDE_FIRST, WM_DDE_LAST, PM_NOREMOVE));
  // Windows are asked in no set order; each answer names its server.
  std::map<HWND, std::pair<std::string, std::string>> acks;
  for (const SeenInit& ack : acksSeen_) acks[ack.from] = {ack.app, ack.topic};
  // The map keeps one entry per server and would hide a repeated acknowledgement, so the number of
  // messages is checked separately.
  EXPECT_EQ(RecordedFor(client, {WM_DDE_INITIATEACK}).size(), 2u);
  EXPECT_EQ(acks, (std::map<HWND, std::pair<std::string, std::string>>{{tomus, {"TOMUS", "Verses"}},
                                                                       {other, {"tomus", ""}}}));
  for (const RecordedMessage& ack : RecordedFor(client)) EXPECT_EQ(ack.via, Via::Sent);
}

struct RefusedInitiate {
  const char* name;
  bool liveClient;
  std::string app;
};

TEST_F(Dde, InitiateRefusesAGoneClientOrOverlongNames) {
  const RefusedInitiate cases[] = {
      {"ClientGone", false, "TOMUS"},
      {"NameOver255Bytes", true, std::string(256, 'A')},
  };
  const HWND server = CreateRecorder(HWND_DESKTOP, 1, 0);
  for (const RefusedInitiate& row : cases) {
    SCOPED_TRACE(row.name);
    HWND client = CreateRecorder(HWND_OBJECT);
    // The variable keeps its value after the window is gone, so the call gets a stale handle and
    // not 0.
    if (!row.liveClient) WinDestroyWindow(client);
    ClearRecorded();
    EXPECT_FALSE(WinDdeInitiate(client, row.app.c_str(), "Verses", nullptr));
    EXPECT_TRUE(SameMessages(RecordedFor(server), {}));
  }
}

TEST_F(Dde, RespondToAGoneClientDeliversNothing) {
  const HWND server = CreateRecorder(HWND_DESKTOP, 1, 0);
  const HWND client = CreateRecorder(HWND_OBJECT);
  WinDestroyWindow(client);
  ClearRecorded();
  EXPECT_EQ(LONGFROMMR(WinDdeRespond(client, server, "TOMUS", "Verses", nullptr)), ULONG(FALSE));
  EXPECT_TRUE(SameMessages(RecordedFor(0), {}));
}

struct StructCase {
  const char* name;
  std::string item;
  std::string data;
  USHORT status;
};

// The block lies out as the receivers read it: the fixed fields, the item
// name at offset 12 with its terminator, the data right behind.
TEST_F(Dde, NewStructLaysOutItemAndData) {
  // The lengths are given to std::string explicitly where the data holds NUL bytes, since its
  // constructor from a plain literal would stop at the first one and lose the rest.
  const StructCase cases[] = {
      {"ExecuteRequest", "Verses", std::string("[GoTo(\"Genesis 1\")]\0", 20), 0},
      {"EmptyItemAndData", "", "", DDE_FACK},
      {"LongerItem", "Verses and more", "abc", DDE_FACKREQ},
      {"DataWithNulBytes", "Verses", std::string("a\0b\0", 4), DDE_FACKREQ},
  };
  for (const StructCase& row : cases) {
    SCOPED_TRACE(row.name);
    PDDESTRUCT dde = PmDdeNewStruct(DDEFMT_TEXT, row.item.c_str(), row.data.data(), ULONG(row.data.size()), row.status);
    ASSERT_NE(dde, nullptr);
    // The expected header, 12 bytes. The data offset is 12 plus the item and its terminator: 19
    // for "Verses", 28 for "Verses and more", 13 for an empty item.
    const DDESTRUCT fixed{ULONG(row.data.size()), row.status, DDEFMT_TEXT, 12, USHORT(12 + row.item.size() + 1)};
    const std::string expected = std::string(reinterpret_cast<const char*>(&fixed), sizeof fixed) + row.item + '\0' +
                                 row.data;
    // The length is taken from the expected string, so NUL bytes inside the block are compared
    // too; for ExecuteRequest that is 12 + 7 + 20 = 39 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dde), expected.size()), expected);
    EXPECT_EQ(DosFreeMem(dde), ULONG(NO_ERROR));
  }
}

// No block when the memory cannot be had, nor when the data would lie
// beyond the reach of the 16-bit offset.
TEST_F(Dde, NewStructRefusesWhatItCannotHold) {
  // 65535 - 12 - 1 gives 65522 characters, which puts the data at 12 + 65522 + 1 = 65535, the
  // largest value offabData can hold. One character more would need 65536.
  const std::string longestItem(0xFFFF - sizeof(DDESTRUCT) - 1, 'i');
  PDDESTRUCT longest = PmDdeNewStruct(DDEFMT_TEXT, longestItem.c_str(), "x", 1, 0);
  ASSERT_NE(longest, nullptr);
  EXPECT_EQ(longest->offabData, 0xFFFF);
  EXPECT_EQ(DosFreeMem(longest), ULONG(NO_ERROR));
  const std::string overlong = longestItem + 'i';
  EXPECT_EQ(PmDdeNewStruct(DDEFMT_TEXT, overlong.c_str(), "x", 1, 0), nullptr);
  // The failure stays on until it is switched off, so the check in between is an EXPECT, which
  // lets the test go on to the reset.
  PmSeamFailSharedMemory(true);
  EXPECT_EQ(PmDdeNewStruct(DDEFMT_TEXT, "Verses", "x", 1, 0), nullptr);
  PmSeamFailSharedMemory(false);
}

TEST_F(Dde, PostedStructIsTheReceiversOwnCopy) {
  const HWND sender = CreateRecorder(HWND_OBJECT);
  const HWND receiver = CreateRecorder(HWND_OBJECT);
  PDDESTRUCT sent = Struct("Verses", std::string("[GoTo(\"Genesis 1\")]\0", 20), DDE_FACKREQ);
  ASSERT_TRUE(WinDdePostMsg(receiver, sender, WM_DDE_EXECUTE, sent, DDEPM_RETRY));
  // The sender's block was taken over.
  EXPECT_EQ(DosFreeMem(sent), ULONG(ERROR_INVALID_PARAMETER));
  // Only the records are dropped; the posted message still waits in the queue for PumpUntilIdle.
  ClearRecorded();
  DDESTRUCT fields = {};
  std::string item, data;
  SetRecorderHandler([&](HWND hwnd, ULONG msg, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
    if (hwnd != receiver || msg != WM_DDE_EXECUTE) return std::nullopt;
    const PDDESTRUCT copy = static_cast<PDDESTRUCT>(PVOIDFROMMP(mp2));
    // Everything is copied out here, because the block is gone once the message has been handled.
    fields = *copy;
    item = DDES_PSZITEMNAME(copy);
    data.assign(reinterpret_cast<const char*>(DDES_PABDATA(copy)), copy->cbData);
    return std::nullopt;
  });
  PumpUntilIdle();
  const std::vector<RecordedMessage> got = RecordedFor(receiver);
  ASSERT_TRUE(SameMessages(got, {{WM_DDE_EXECUTE, Via::Posted, sender, AnyParam}}));
  EXPECT_NE(got[0].mp2, ULONG_PTR(sent));
  EXPECT_EQ(fields.cbData, 20u);
  EXPECT_EQ(fields.fsStatus, DDE_FACKREQ);
  EXPECT_EQ(fields.usFormat, DDEFMT_TEXT);
  EXPECT_EQ(fields.offszItemName, 12);
  // 12 for the fixed fields, 6 for the item and 1 for its terminator.
  EXPECT_EQ(fields.offabData, 19);
  EXPECT_EQ(item, "Verses");
  EXPECT_EQ(data, std::string("[GoTo(\"Genesis 1\")]\0", 20));
  // The copy lived as long as the message was handled, and no longer.
  EXPECT_EQ(DosFreeMem(reinterpret_cast<PVOID>(got[0].mp2)), ULONG(ERROR_INVALID_PARAMETER));
}

TEST_F(Dde, NoFreeLeavesTheSendersBlockWithTheSender) {
  const HWND sender = CreateRecorder(HWND_OBJECT);
  const HWND receiver = CreateRecorder(HWND_OBJECT);
  PDDESTRUCT sent = Struct("Verses", "x", 0);
  ASSERT_TRUE(WinDdePostMsg(receiver, sender, WM_DDE_DATA, sent, DDEPM_NOFREE));
  // Freed before the message is dispatched, and the message still arrives: the receiver's copy was
  // made during the post.
  EXPECT_EQ(DosFreeMem(sent), ULONG(NO_ERROR));
  PumpUntilIdle();
  EXPECT_EQ(RecordedFor(receiver, {WM_DDE_DATA}).size(), 1u);
}

TEST_F(Dde, TerminateWithoutStructCarriesNone) {
  const HWND sender = CreateRecorder(HWND_OBJECT);
  const HWND receiver = CreateRecorder(HWND_OBJECT);
  ASSERT_TRUE(WinDdePostMsg(receiver, sender, WM_DDE_TERMINATE, nullptr, DDEPM_RETRY));
  ClearRecorded();
  PumpUntilIdle();
  // Here mp2 is compared exactly: no struct posted means 0 arrives, so a receiver must be ready
  // for that.
  EXPECT_TRUE(SameMessages(RecordedFor(receiver), {{WM_DDE_TERMINATE, Via::Posted, sender, 0}}));
}

struct RefusedPost {
  const char* name;
  bool receiverLives;
  ULONG msg;
};

TEST_F(Dde, RefusedPostsDeliverNothingAndKeepNoMemory) {
  const RefusedPost cases[] = {
      {"ReceiverGone", false, WM_DDE_EXECUTE},
      {"NotADdeMessage", true, WM_COMMAND},
      {"BeyondTheDdeRange", true, WM_DDE_LAST + 1},
  };
  const HWND sender = CreateRecorder(HWND_OBJECT);
  for (const RefusedPost& row : cases) {
    SCOPED_TRACE(row.name);
    const HWND receiver = CreateRecorder(HWND_OBJECT);
    if (!row.receiverLives) WinDestroyWindow(receiver);
    PDDESTRUCT sent = Struct("Verses", "x", 0);
    EXPECT_FALSE(WinDdePostMsg(receiver, sender, row.msg, sent, DDEPM_RETRY));
    // Without DDEPM_NOFREE the block is taken even when the post fails, so a caller must not free
    // it or post it again after FALSE.
    EXPECT_EQ(DosFreeMem(sent), ULONG(ERROR_INVALID_PARAMETER));
    ClearRecorded();
    PumpUntilIdle();
    EXPECT_TRUE(SameMessages(RecordedFor(receiver), {}));
  }
}

TEST_F(Dde, PostsArriveInTheOrderSent) {
  const HWND sender = CreateRecorder(HWND_OBJECT);
  const HWND receiver = CreateRecorder(HWND_OBJECT);
  WinDdePostMsg(receiver, sender, WM_DDE_EXECUTE, Struct("Verses", "a", 0), DDEPM_RETRY);
  WinDdePostMsg(receiver, sender, WM_DDE_TERMINATE, nullptr, DDEPM_RETRY);
  ClearRecorded();
  PumpUntilIdle();
  const std::vector<RecordedMessage> got = RecordedFor(receiver);
  EXPECT_TRUE(
      SameMessages(got, {{WM_DDE_EXECUTE, Via::Posted, sender, AnyParam}, {WM_DDE_TERMINATE, Via::Posted, sender, 0}}));
}

// ---- Release of the blocks a window receives ---------------------------------------

// What the receiving procedure does with the block of a posted DDE message.
enum class ReceiverDoes { DefaultProcessing, FreesIt, PassesItOn, FreesItAndKeepsANewBlock, IsGoneBeforehand };

struct ReleaseCase {
  const char* name;
  ReceiverDoes does;
};

// Every message number from WM_DDE_FIRST to WM_DDE_LAST, posted with a
// 60 KB block, leaves the shared-memory table as it found it, whatever the
// receiving procedure did with the block, and nothing is freed twice.
TEST_F(Dde, EveryReceivedBlockIsReleasedExactlyOnce) {
  const ReleaseCase cases[] = {
      {"ProcedureLeavesItToTheDefault", ReceiverDoes::DefaultProcessing},
      {"ProcedureFreesItItself", ReceiverDoes::FreesIt},
      {"ProcedurePassesItOn", ReceiverDoes::PassesItOn},
      {"ProcedureFreesItAndKeepsANewBlock", ReceiverDoes::FreesItAndKeepsANewBlock},
      {"ReceiverDestroyedBeforeDispatch", ReceiverDoes::IsGoneBeforehand},
  };
  const std::string block(60 * 1000, 'b');
  for (const ReleaseCase& row : cases) {
    SCOPED_TRACE(row.name);
    const HWND peer = CreateRecorder(HWND_OBJECT);
    const HWND receiver = CreateRecorder(HWND_OBJECT);
    std::vector<PVOID> keptByProcedure;
    ULONG handled = 0;
    // Replaces the handler of SetUp, which would read mp2 of WM_DDE_INITIATE as a DDEINIT, while
    // each block here is a DDESTRUCT. Messages to peer fall through, so handled counts the
    // receiver's alone.
    SetRecorderHandler([&](HWND hwnd, ULONG msg, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
      if (hwnd != receiver || msg < WM_DDE_FIRST || msg > WM_DDE_LAST) return std::nullopt;
      ++handled;
      const PDDESTRUCT dde = static_cast<PDDESTRUCT>(PVOIDFROMMP(mp2));
      EXPECT_EQ(dde->cbData, block.size());
      if (row.does == ReceiverDoes::FreesIt) {
        EXPECT_EQ(DosFreeMem(dde), ULONG(NO_ERROR));
      }
      // The post takes this block over and makes a fresh one for peer, whose message is dispatched
      // in the same PumpUntilIdle.
      if (row.does == ReceiverDoes::PassesItOn) WinDdePostMsg(peer, hwnd, WM_DDE_ACK, dde, DDEPM_RETRY);
      if (row.does == ReceiverDoes::FreesItAndKeepsANewBlock) {
        // The size of the block just freed, 7 being "Verses" and its terminator, which makes
        // getting the same address likely. A release that went by the old address alone would then
        // take the procedure's new block, and freeing kept later would fail.
        const ULONG size = ULONG(sizeof(DDESTRUCT) + 7 + block.size());
        EXPECT_EQ(DosFreeMem(dde), ULONG(NO_ERROR));
        PVOID kept = nullptr;  // often at the address just freed
        EXPECT_EQ(DosAllocSharedMem(&kept, nullptr, size, PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_GIVEABLE), 0u);
        keptByProcedure.push_back(kept);
      }
      return std::nullopt;
    });
    // Taken after the windows exist, so that only the blocks of the messages can make a
    // difference.
    const PmSharedMemoryUse before = PmSharedMemoryInUse();
    for (ULONG msg = WM_DDE_FIRST; msg <= WM_DDE_LAST; ++msg) {
      EXPECT_TRUE(WinDdePostMsg(receiver, peer, msg, Struct("Verses", block, 0), DDEPM_RETRY)) << MessageName(msg);
    }
    // Destroyed with the messages still queued, so their blocks have to be released without the
    // procedure seeing them.
    if (row.does == ReceiverDoes::IsGoneBeforehand) WinDestroyWindow(receiver);
    PumpUntilIdle();
    // WM_DDE_FIRST to WM_DDE_LAST are 16 message numbers, each handled once.
    EXPECT_EQ(handled, row.does == ReceiverDoes::IsGoneBeforehand ? 0u : 16u);
    // The procedure's own new blocks are still its own.
    for (PVOID kept : keptByProcedure) EXPECT_EQ(DosFreeMem(kept), ULONG(NO_ERROR));
    // Measured after the kept blocks are freed; they would count as a leak otherwise.
    const PmSharedMemoryUse after = PmSharedMemoryInUse();
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_EQ(after.bytes, before.bytes);
    // The handler refers to variables of this loop pass and must go before they do.
    SetRecorderHandler(nullptr);
  }
}

// A message that is never dispatched, because the queue goes first, still
// gives its block back.
TEST_F(Dde, BlocksWaitingWhenTheQueueGoesAreReleased) {
  const HWND peer = CreateRecorder(HWND_OBJECT);
  const HWND receiver = CreateRecorder(HWND_OBJECT);
  const PmSharedMemoryUse before = PmSharedMemoryInUse();
  for (ULONG msg = WM_DDE_REQUEST; msg <= WM_DDE_LAST; ++msg) {
    WinDdePostMsg(receiver, peer, msg, Struct("Verses", "waiting", 0), DDEPM_RETRY);
  }
  // Shows that the waiting messages really hold blocks; without it the equality below could hold
  // with nothing released.
  EXPECT_GT(PmSharedMemoryInUse().blocks, before.blocks);
  ASSERT_TRUE(WinDestroyMsgQueue(hmq_));
  // The queue is destroyed, so the fixture must not keep its handle.
  hmq_ = 0;
  EXPECT_EQ(PmSharedMemoryInUse().blocks, before.blocks);
  EXPECT_EQ(PmSharedMemoryInUse().bytes, before.bytes);
}

}  // namespace
