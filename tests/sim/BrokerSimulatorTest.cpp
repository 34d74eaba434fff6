/*
 * Runs the broker simulator on loopback and checks its answers with the client's own coder,
 * record-set parser, menu tree and HTTP classes. In the typical test, login() fetches a session,
 * plainBody() or encryptedBody() wraps a query text with it, post() sends the result, and the
 * Etag, the body and the simulator's request log are compared with what was asked. The first Etag
 * field carries the status, the third is 18 for a compressed body and the fourth is 36 for an
 * encrypted one. Sessions, faults, handlers and the log live in the simulator, so the order of
 * posts within a test matters. The concurrency tests add client threads and join them before
 * reading their results.
 */
#include "SimTestSupport.h"

#include "network/KAVMenu.h"
#include "network/KAVNetwork.h"
#include "network/KAVTree.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/net/HTTPError.h"
#include "sim/SimSockets.h"
#include "tests/support/MainLoopWait.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(SimParametersTest, ReadsPairsAsTheServerDoes)
{
    auto p = SimParameters::parse("TC_MFUNCNO=100&&a=x+y%20z&code=1&CODE=2&flag&data=ab==&");
    EXPECT_EQ(p.valueOr("tc_mfuncno"), "100");
    EXPECT_EQ(p.valueOr("A"), "x+y%20z"); // no percent-decoding, "+" stays
    // Names match whatever their case, so code=1 and CODE=2 land under one name, and both values
    // are kept in the order sent.
    EXPECT_EQ(p.values("code"), (std::vector<std::string> { "1", "2" }));
    EXPECT_EQ(p.value("flag"), std::optional<std::string>(""));
    EXPECT_EQ(p.valueOr("data"), "ab=="); // split at the first "=" only
    EXPECT_FALSE(p.contains("absent"));
    // Six pairs: TC_MFUNCNO, a, code, CODE, flag and data. The empty pieces left by "&&" and by
    // the trailing "&" add nothing, while the repeated name counts twice.
    EXPECT_EQ(p.size(), 6u);
}

// Follows one client through login, a second login and two push-account queries, changing the
// simulator's state between posts to show that replies are built from its current settings.
TEST_F(SimTest, PlainStartUpConversation)
{
    std::string session = login();
    ASSERT_FALSE(session.empty());
    // Counted before the second login below, which adds a session of its own.
    EXPECT_EQ(sim.sessionCount(), 1u);
    auto loginRequest = sim.lastRequest();
    ASSERT_TRUE(loginRequest);
    EXPECT_EQ(loginRequest->function, (SimFunction { 100, 1 }));
    EXPECT_EQ(loginRequest->replyEtag, "0,0,0,0");
    EXPECT_EQ(loginRequest->userAgent, "KAV-IPhone 1.0");

    // Set after the first login, so only the reply to the second one can show these values.
    sim.startup().newestVersion = "9.9.9";
    sim.startup().noticeContent = "欢迎使用";
    // A re-login carries the old session and gets a new one with the same reply fields.
    auto reply = post(plainBody("TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=" + KAVCoder::encodePrivateKeyWithRSA(), session));
    auto sets = KAVTCRS::buildMuTableTCRSWithData(reply.body);
    ASSERT_EQ(sets.size(), 1u);
    // Moves to the first row; the field reads below take their values from the current row.
    sets[0]->fetchFirst();
    EXPECT_NE(sets[0]->toStringWithFieldName("session"), session);
    EXPECT_EQ(sets[0]->toIntWithFieldName("isok"), 1);
    EXPECT_EQ(sets[0]->toStringWithFieldName("prd_soft_versn"), "9.9.9");
    EXPECT_EQ(sets[0]->toStringWithFieldName("notice_content"), "欢迎使用");
    EXPECT_EQ(sets[0]->toStringWithFieldName("prd_updateinfo"), "");
    EXPECT_EQ(sets[0]->toStringWithFieldName("servurl"), "");

    // Push account: no alerts at first, then the ones the server holds.
    std::string pushText = "tc_mfuncno=800&tc_sfuncno=1&xgacc=token1";
    // Still sends the session of the first login. The zero status shows that logging in again did
    // not end it.
    auto push = post(plainBody(pushText, session));
    EXPECT_EQ(push.header("Etag"), "0,0,0,0");
    sets = KAVTCRS::buildMuTableTCRSWithData(push.body);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_FALSE(sets[0]->isError());
    // An empty answer is still a proper set: no rows and no error, but with its columns described.
    // Column indexes start at 0, so index 4 is field5.
    EXPECT_EQ(sets[0]->rowsAffected(), 0);
    EXPECT_EQ(sets[0]->getFieldNameAtIndex(4), "field5");
    auto logged = sim.lastRequest();
    EXPECT_EQ(logged->rawBody, plainBody(pushText, session));
    // Nothing was encrypted, so the clear part is the whole body and there is no decrypted text at
    // all, rather than an empty one.
    EXPECT_EQ(logged->clearPart, logged->rawBody);
    EXPECT_FALSE(logged->decryptedData);
    EXPECT_EQ(logged->session, session);
    EXPECT_EQ(logged->parameters.valueOr("xgacc"), "token1");

    // The five values fill field1 to field5 in order, which is why the code 600000 is read back
    // from field2 and the price 12.50 from field3.
    sim.market().setPriceAlerts("token1", { { "2", "600000", "12.50", "9.80", "5" } });
    sets = KAVTCRS::buildMuTableTCRSWithData(post(plainBody(pushText, session)).body);
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_TRUE(sets[0]->fetchFirst());
    EXPECT_EQ(sets[0]->toStringWithFieldName("field2"), "600000");
    EXPECT_EQ(sets[0]->toStringWithFieldName("field3"), "12.50");
}

// Takes the menu reply through the whole client path: decrypt, uncompress, split into record sets,
// then build the tree from the first set and read the settings from the second.
TEST_F(SimTest, EncryptedMenuRequestBuildsTheClientsMenuTree)
{
    std::string session = login();
    std::string clear = "tc_mfuncno=100&tc_sfuncno=2";
    // Compression is asked for inside the encrypted text, so the server has to decrypt the request
    // before it knows how to pack the reply.
    std::string data = "curver=4.0.1&lastver=&softName=iphone-4.0&sysVer=4.0.1&hwID=000000000000000&netaddr=&supportCompress=18";
    auto reply = post(encryptedBody(clear, data, session));
    EXPECT_EQ(reply.header("Etag"), "0,0,18,36");

    auto logged = sim.lastRequest();
    EXPECT_EQ(logged->decryptedData, data);
    // The log's clear part leaves out the encrypted payload but keeps TC_REQLENGTH, which counts
    // the bytes of the text before encryption.
    EXPECT_EQ(logged->clearPart.find("TC_REQDATA"), std::string::npos);
    EXPECT_NE(logged->clearPart.find("TC_REQLENGTH=" + std::to_string(data.size())), std::string::npos);
    // curver was sent only in the encrypted text, so the logged parameters cover the decrypted
    // part too.
    EXPECT_EQ(logged->parameters.valueOr("curver"), "4.0.1");
    EXPECT_TRUE(logged->acceptsCompression);

    auto body = unpack(reply);
    ASSERT_TRUE(body);
    auto sets = KAVTCRS::buildMuTableTCRSWithData(*body);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->RecordsetInfo(), "sys.menu");
    EXPECT_EQ(sets[1]->RecordsetInfo(), "sys.conf");

    auto tree = KAVTree::buildMenuTreeWithTCRS(*sets[0]);
    ASSERT_TRUE(tree);
    auto top = tree->getNodeChildrens(tree->getRootNode());
    // Must stop the test when it fails: the loop below indexes the first five nodes without
    // checking.
    ASSERT_GE(top.size(), 5u);
    std::vector<std::string> titles;
    for (size_t i = 0; i < 5; ++i)
        titles.push_back(top[i]->mObj()->title());
    EXPECT_EQ(titles, (std::vector<std::string> { "全球", "排行", "自选", "板块", "港股" }));
    // The global block opens six regions, each with a request in its link.
    auto regions = tree->getNodeChildrens(top[0]);
    ASSERT_EQ(regions.size(), 6u);
    EXPECT_EQ(regions[0]->mObj()->title(), "沪深指数");
    for (const auto& node : regions) {
        EXPECT_TRUE(node->mObj()->showOrNot());
        // find() gives npos when the text is absent, so this asks only that a request is somewhere
        // in the link, not where.
        EXPECT_NE(node->mObj()->link().find("tc_mfuncno="), std::string::npos);
    }

    std::map<std::string, std::string> conf;
    for (bool more = sets[1]->fetchFirst(); more && !sets[1]->isEOF(); more = sets[1]->fetchNext())
        conf[*sets[1]->toStringWithFieldName("sys_conf_key")] = *sets[1]->toStringWithFieldName("sys_conf_value");
    // Entries are separated by "#", so cutting at the first one leaves the first market, "1|2^沪深".
    EXPECT_EQ(conf["market"].substr(0, conf["market"].find('#')), "1|2^沪深");
    // Counts separators rather than entries: eight "#" stand between nine entries.
    EXPECT_EQ(std::count(conf["type"].begin(), conf["type"].end(), '#'), 8); // nine classes
}

// Posts the same menu request in all four combinations of encryption and compression. The packing
// may change the Etag and the bytes sent, but never the content once unpacked.
TEST_F(SimTest, RepliesAreCompressedAndEncryptedAsTheRequestAsked)
{
    std::string session = login();
    std::string tail = "softName=iphone-4.0&sysVer=4.0.1&hwID=000000000000000&netaddr=";
    struct Case {
        bool encrypt, compress;
        const char* etag;
    } cases[] = {
        { false, false, "0,0,0,0" },
        { false, true, "0,0,18,0" },
        { true, false, "0,0,0,36" },
        { true, true, "0,0,18,36" },
    };
    // Built with the simulator's own writer and sets, so each unpacked reply can be compared byte
    // for byte.
    Bytes expected = RecordSetWriter::body({ SimStartupConversation::menuSet(), SimStartupConversation::confSet() });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.etag);
        // The two request forms ask for compression differently: an encrypted one carries
        // supportCompress=18 in its data, a plain one gets it through the last argument of
        // plainBody().
        std::string body = c.encrypt
            ? encryptedBody("TC_MFUNCNO=100&TC_SFUNCNO=2", "curver=1&" + tail + (c.compress ? "&supportCompress=18" : ""), session)
            : plainBody("TC_MFUNCNO=100&TC_SFUNCNO=2&curver=1", session, c.compress);
        auto reply = post(body);
        EXPECT_EQ(reply.header("Etag"), c.etag);
        EXPECT_EQ(unpack(reply), expected);
        // With neither packing, the bytes on the wire must already be the expected ones; comparing
        // them directly keeps unpack() out of the check.
        if (!c.encrypt && !c.compress) {
            EXPECT_EQ(reply.body, expected);
        }
    }

    // A reply that zlib cannot shrink goes out plain and says so.
    sim.setHandler(501, 99, [](const SimRequest&) {
        SimReply reply;
        reply.rawBody = Bytes { 1, 2, 3 };
        return reply;
    });
    // Asks for compression, so the zero in the third Etag field is the server's own decision and
    // not a missing request.
    auto tiny = post(plainBody("tc_mfuncno=501&tc_sfuncno=99", session, true));
    EXPECT_EQ(tiny.header("Etag"), "0,0,0,0");
    EXPECT_EQ(tiny.body, (Bytes { 1, 2, 3 }));
}

// Checks that a request without a live session is refused through the Etag status, and that a new
// login is the way back.
TEST_F(SimTest, SessionsExpireWithStatus100)
{
    // No session, an unknown one, and an encrypted request under an unknown one.
    EXPECT_EQ(post(plainBody("tc_mfuncno=800&tc_sfuncno=1", "")).header("Etag"), "100,0,0,0");
    EXPECT_EQ(post(plainBody("tc_mfuncno=800&tc_sfuncno=1", "NOSUCH")).header("Etag"), "100,0,0,0");
    EXPECT_EQ(post(encryptedBody("tc_mfuncno=100&tc_sfuncno=2", "curver=1", "NOSUCH")).header("Etag"), "100,0,0,0");
    // The log tells why the request was refused, which the client sees only as status 100.
    EXPECT_EQ(sim.lastRequest()->problem, SimRequest::Problem::UnknownSession);

    std::string session = login();
    EXPECT_EQ(post(plainBody("tc_mfuncno=800&tc_sfuncno=1", session)).header("Etag"), "0,0,0,0");
    sim.expireSessions();
    EXPECT_EQ(post(plainBody("tc_mfuncno=800&tc_sfuncno=1", session)).header("Etag"), "100,0,0,0");
    // The login itself needs no session, and hands out a working one.
    session = login();
    EXPECT_EQ(post(plainBody("tc_mfuncno=800&tc_sfuncno=1", session)).header("Etag"), "0,0,0,0");
}

TEST_F(SimTest, IdleSessionsExpireOnTheSimulatorsClock)
{
    // Replaces the process-wide clock, so idle time passes only when the test moves it.
    auto clock = ManualClock::install();
    sim.setSessionIdleLimit(600);
    std::string session = login();
    // One second short of the limit of 600, so the session must still be alive.
    clock->setNow(clock->now() + 599);
    EXPECT_EQ(post(plainBody("tc_mfuncno=800&tc_sfuncno=1", session)).header("Etag"), "0,0,0,0");
    EXPECT_DOUBLE_EQ(sim.lastRequest()->receivedAt, clock->now());
    // Now 1198 seconds after the login. Counted from there the session would be long gone, so it
    // lives only because the post above restarted the count.
    clock->setNow(clock->now() + 599); // use restarts the idle time
    EXPECT_EQ(post(plainBody("tc_mfuncno=800&tc_sfuncno=1", session)).header("Etag"), "0,0,0,0");
    // Exactly 600 idle seconds: the limit itself already counts as expired.
    clock->setNow(clock->now() + 600);
    EXPECT_EQ(post(plainBody("tc_mfuncno=800&tc_sfuncno=1", session)).header("Etag"), "100,0,0,0");
    // Puts real time back, because the manual clock would otherwise stay in place for whatever
    // runs next in this process.
    Clock::setCurrent(std::make_shared<SystemClock>());
}

// Each request here fails before any useful work is done, and the client learns of it from an
// error set in the body.
TEST_F(SimTest, MalformedRequestsAreAnsweredWithErrorSets)
{
    std::string session = login();
    // Valid encryption of eight characters. The "wrong length" case announces 3 for it, so the
    // length is the only thing amiss there.
    std::string good = KAVCoder::encryptString("curver=1");
    struct Case {
        std::string name, body, error;
        // Set only when the request itself cannot be read. An unknown function or a bad login key
        // arrives well formed, so those cases expect None although the answer is still an error.
        SimRequest::Problem problem;
    } cases[] = {
        { "no function", head(false, session) + "&TC_MFUNCNO=abc", "请求格式错误", SimRequest::Problem::NoFunction },
        { "unknown function", plainBody("TC_MFUNCNO=999&TC_SFUNCNO=9", session), "不支持的功能号999/9", SimRequest::Problem::None },
        { "not Base64", head(true, session) + "&tc_mfuncno=100&tc_sfuncno=2&TC_REQLENGTH=8&TC_REQDATA=!!", "请求数据无法解密",
            SimRequest::Problem::Undecryptable },
        { "empty data", head(true, session) + "&tc_mfuncno=100&tc_sfuncno=2&TC_REQLENGTH=0&TC_REQDATA=", "请求数据无法解密",
            SimRequest::Problem::Undecryptable },
        { "wrong length", head(true, session) + "&tc_mfuncno=100&tc_sfuncno=2&TC_REQLENGTH=3&TC_REQDATA=" + good,
            "请求数据无法解密", SimRequest::Problem::LengthMismatch },
        { "bad key", plainBody("TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=00FF", ""), "会话密钥无效", SimRequest::Problem::None },
        { "no key", plainBody("TC_MFUNCNO=100&TC_SFUNCNO=1", ""), "缺少会话密钥", SimRequest::Problem::None },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = post(c.body);
        // The status stays 0 because the failure is reported in the body; a status of 100 would
        // mean an expired session instead.
        EXPECT_EQ(reply.header("Etag"), "0,0,0,0");
        EXPECT_EQ(errorOf(reply.body), c.error);
        EXPECT_EQ(sim.lastRequest()->problem, c.problem);
    }
}

// Arms one fault at a time and posts once to spend it, so each block starts with no fault left
// over. A post added between arming and checking would use up the fault.
TEST_F(SimTest, FaultSwitches)
{
    std::string session = login();
    std::string menu = encryptedBody("tc_mfuncno=100&tc_sfuncno=2", "curver=1&supportCompress=18", session);
    std::string plain = plainBody("tc_mfuncno=800&tc_sfuncno=1", session);
    using Kind = SimFault::Kind;

    sim.addFault({ Kind::DropConnection });
    auto dropped = post(plain);
    EXPECT_TRUE(dropped.error);
    // A dropped request is still logged, with status 0 because no HTTP answer went out.
    EXPECT_EQ(sim.lastRequest()->httpStatus, 0);
    EXPECT_EQ(post(plain).header("Etag"), "0,0,0,0"); // one request only

    sim.addFault({ Kind::Http500 });
    auto failed = post(plain);
    EXPECT_EQ(failed.statusCode, 500);
    EXPECT_FALSE(failed.header("Etag"));

    sim.addFault({ Kind::NoEtag });
    auto bare = post(plain);
    EXPECT_EQ(bare.statusCode, 200);
    EXPECT_FALSE(bare.header("Etag"));
    // Only the header is withheld; the body still parses into its one set.
    EXPECT_EQ(KAVTCRS::buildMuTableTCRSWithData(bare.body).size(), 1u);

    sim.addFault(SimFault::withStatus("7"));
    EXPECT_EQ(post(plain).header("Etag"), "7,0,0,0");

    sim.addFault({ Kind::CorruptBody });
    auto corrupt = post(plain);
    EXPECT_EQ(corrupt.header("Etag"), "0,0,0,0");
    // The header claims success while the body is unreadable, so the damage shows only as an empty
    // list from the parser.
    EXPECT_TRUE(KAVTCRS::buildMuTableTCRSWithData(corrupt.body).empty());

    // The same fault on an encrypted reply strikes the sealed bytes, so decryption already fails
    // and the parser is never reached.
    sim.addFault({ Kind::CorruptBody });
    auto corruptSealed = post(menu);
    EXPECT_EQ(corruptSealed.header("Etag"), "0,0,18,36");
    EXPECT_FALSE(KAVCoder::decryptData(corruptSealed.body));

    // The request was plain, yet the reply is marked 36: this fault forces the encrypted form in
    // order to send bytes that cannot be opened.
    sim.addFault({ Kind::UndecryptableBody });
    auto sealed = post(plain);
    EXPECT_EQ(sealed.header("Etag"), "0,0,0,36");
    EXPECT_FALSE(KAVCoder::decryptData(sealed.body));

    sim.addFault({ Kind::DamagedZlib });
    auto damaged = post(menu);
    EXPECT_EQ(damaged.header("Etag"), "0,0,18,36");
    // Compression lies inside the encryption, so the outer layer must open properly before the
    // damage shows in the inner one.
    auto opened = KAVCoder::decryptData(damaged.body);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(KAVCoder::uncompressData(*opened));

    // On a plain request that never asked for compression, the fault still marks the reply 18, so
    // the client is led to uncompress it.
    sim.addFault({ Kind::DamagedZlib });
    auto damagedPlain = post(plain);
    EXPECT_EQ(damagedPlain.header("Etag"), "0,0,18,0");
    EXPECT_FALSE(KAVCoder::uncompressData(damagedPlain.body));

    EXPECT_EQ(unpack(post(menu)).has_value(), true); // all spent
}

TEST_F(SimTest, FaultsCountRequestsAndCanTargetOneFunction)
{
    std::string session = login();
    std::string push = plainBody("tc_mfuncno=800&tc_sfuncno=1", session);
    std::string menu = plainBody("tc_mfuncno=100&tc_sfuncno=2", session);

    // Good for two requests, and only for function 100/2. The push request passes without using
    // one up, so both menu posts after it still get status 100 and the third is normal.
    sim.addFault(SimFault::withStatus("100", 2, SimFunction { 100, 2 }));
    EXPECT_EQ(post(push).header("Etag"), "0,0,0,0");
    EXPECT_EQ(post(menu).header("Etag"), "100,0,0,0");
    EXPECT_EQ(post(menu).header("Etag"), "100,0,0,0");
    EXPECT_EQ(post(menu).header("Etag"), "0,0,0,0");

    // A count of -1 is not worn down by requests: the fault stays until clearFaults() removes it.
    sim.addFault({ SimFault::Kind::NoEtag, -1 });
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(post(push).header("Etag"));
    sim.clearFaults();
    EXPECT_TRUE(post(push).header("Etag"));

    sim.addFault(SimFault::delayed(0.2));
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(post(push).header("Etag"), "0,0,0,0");
    // Checks only the lower bound, since a busy machine may take longer. The steady clock cannot
    // be shifted by a change of the system time.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
}

TEST_F(SimTest, AHeldAnswerGoesOutOnlyWhenReleasedAndAReleaseBeforeTheRequestHoldsNothing)
{
    std::string session = login();
    std::string push = plainBody("tc_mfuncno=800&tc_sfuncno=1", session);

    sim.addFault(SimFault::held(1, SimFunction { 800, 1 }));
    // Atomic because this thread reads it while the client may be writing. The plain etag beside
    // it is read only after join().
    std::atomic<bool> answered { false };
    std::optional<std::string> etag;
    std::thread client([&] {
        etag = post(push).header("Etag");
        answered = true;
    });
    // Received and held: under way, not logged, not answered.
    while (sim.requestsUnderWay() == 0)
        std::this_thread::yield();
    // The one logged request is the login. The held one joins the log when it is finished, which
    // makes two after the release.
    EXPECT_EQ(sim.requestCount(), 1u);
    EXPECT_FALSE(answered);
    // Must come after the wait above: released before the request arrived, the hold would simply
    // be dropped, as the second half of the test shows.
    sim.releaseHeld();
    client.join();
    EXPECT_EQ(etag, "0,0,0,0");
    EXPECT_EQ(sim.requestCount(), 2u);

    // A release that comes before the request drops the hold: nothing waits for a second release.
    sim.addFault(SimFault::held(1, SimFunction { 800, 1 }));
    sim.releaseHeld();
    EXPECT_EQ(post(push).header("Etag"), "0,0,0,0");
}

TEST_F(SimTest, ErrorSetAndEmptyReplySwitchesAnswerAnyFunctionWithoutRunningIt)
{
    std::string session = login();
    std::string push = plainBody("tc_mfuncno=800&tc_sfuncno=1", session);
    std::string readMark = plainBody("tc_mfuncno=505&tc_sfuncno=3&view_id=1&customno_no=0", session);

    struct Case {
        std::string text;
        // Without a value, err_info repeats the error text, as with "资金不足". An empty string is a
        // value of its own and keeps err_info empty beside "系统繁忙".
        std::optional<std::string> errInfo;
        std::string shownInfo;
    };
    for (const Case& c : { Case { "资金不足", std::nullopt, "资金不足" }, Case { "", std::nullopt, "" }, Case { "系统繁忙", std::string(""), "" } }) {
        SCOPED_TRACE(c.text);
        sim.addFault(SimFault::errorSet(c.text, 1, SimFunction { 800, 1 }, c.errInfo));
        auto reply = post(push);
        EXPECT_EQ(reply.header("Etag"), "0,0,0,0");
        auto sets = KAVTCRS::buildMuTableTCRSWithData(reply.body);
        ASSERT_EQ(sets.size(), 1u);
        // Holds for the empty text as well, so a set is known as an error by its form and not by
        // having a message.
        ASSERT_TRUE(sets[0]->isError());
        sets[0]->fetchFirst();
        EXPECT_EQ(sets[0]->getError(), c.text);
        EXPECT_EQ(sets[0]->toStringWithFieldName("err_info"), c.shownInfo);
    }
    // The function was not run: no read mark was taken.
    sim.addFault(SimFault::errorSet("拒绝", 1, SimFunction { 505, 3 }));
    post(readMark);
    EXPECT_TRUE(sim.information().readMarks().empty());

    // No record set: one set without columns, nothing run either.
    sim.addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction { 505, 3 }));
    auto empty = post(readMark);
    EXPECT_EQ(empty.header("Etag"), "0,0,0,0");
    auto sets = KAVTCRS::buildMuTableTCRSWithData(empty.body);
    ASSERT_EQ(sets.size(), 1u);
    // An empty reply parses into one set with no columns, unlike a corrupt body, which gives no
    // set at all.
    EXPECT_EQ(sets[0]->fieldCount(), 0);
    EXPECT_TRUE(sim.information().readMarks().empty());
    // The same request with the faults spent does leave a mark, which proves that the empty lists
    // above were the work of the faults.
    post(readMark);
    EXPECT_EQ(sim.information().readMarks().size(), 1u);
}

TEST_F(SimTest, AKeptAliveConnectionCanBeDroppedAsItsNextRequestArrives)
{
    std::string session = login();
    std::string push = plainBody("tc_mfuncno=800&tc_sfuncno=1", session);
    // Removes the login from the log, so entries 0 and 1 below are the two posts made here.
    sim.clearRequests();
    sim.addFault({ SimFault::Kind::DropKeptAlive });
    // Uses its own client instead of post(), because both requests have to travel over one
    // connection that the test keeps open.
    httplib::Client client("127.0.0.1", sim.port());
    client.set_keep_alive(true);
    // A fresh connection passes, and leaves the switch armed for the next request on it.
    auto first = client.Post("/", push, "application/octet-stream");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->get_header_value("Etag"), "0,0,0,0");
    auto second = client.Post("/", push, "application/octet-stream");
    EXPECT_FALSE(second);
    auto log = sim.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_FALSE(log[0].reusedConnection);
    EXPECT_TRUE(log[1].reusedConnection);
    // The request did arrive and was logged as one on a reused connection, but it got no answer.
    EXPECT_EQ(log[1].httpStatus, 0);
    // Spent: the next request is answered.
    EXPECT_EQ(post(push).header("Etag"), "0,0,0,0");
}

TEST_F(SimTest, RequestLogKeepsEveryRequestInOrder)
{
    // Sent before any login: a refused request takes its place in the log like the others.
    post(plainBody("tc_mfuncno=800&tc_sfuncno=1", ""));
    std::string session = login();
    post(plainBody("tc_mfuncno=800&tc_sfuncno=1&index=3", session));
    auto log = sim.requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].replyEtag, "100,0,0,0");
    EXPECT_EQ(log[1].function, (SimFunction { 100, 1 }));
    EXPECT_EQ(log[2].index(), 3);
    EXPECT_EQ(log[2].httpStatus, 200);
    sim.clearRequests();
    EXPECT_EQ(sim.requestCount(), 0u);
}

// Tests put the standard handlers back while the app may still be asking: every request must meet either
// the scripted table or the standard one. 100/5 is among the last functions the standard set installs, so
// a table emptied and refilled in place would leave it missing longest.
TEST_F(SimTest, RestoringTheHandlersNeverLeavesAFunctionUnanswered)
{
    std::string body = plainBody("tc_mfuncno=100&tc_sfuncno=5", login());
    // 100 requests in all, enough to overlap with many swaps of the handler table.
    constexpr int kThreads = 4, kRequestsEach = 25;
    std::atomic<int> finished { 0 };
    // One list per thread, sized before the threads start, so each thread writes only its own and
    // no lock is needed. They are read after the joins.
    std::vector<std::vector<std::string>> errors(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", sim.port());
            client.set_keep_alive(true);
            // A busy machine may be slow to answer; only a wrong answer counts.
            client.set_read_timeout(120, 0);
            for (int i = 0; i < kRequestsEach; ++i) {
                auto reply = client.Post("/", body, "application/octet-stream");
                // A failed exchange is stored as "no answer", which is neither empty nor
                // "scripted" and so fails the check at the end.
                errors[t].push_back(reply ? errorOf(Bytes(reply->body.begin(), reply->body.end())) : "no answer");
            }
            ++finished;
        });
    }
    int restores = 0;
    // Keeps swapping until the last client is done, so requests can meet the table at any stage of
    // a swap.
    while (finished < kThreads) {
        sim.setHandler(100, 5, [](const SimRequest&) { return SimReply::error("scripted"); });
        sim.restoreStandardHandlers();
        ++restores;
        // Leaves the table's lock free now and then for the requests under way.
        std::this_thread::yield();
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_GT(restores, 0);
    for (const auto& answers : errors) {
        ASSERT_EQ(answers.size(), size_t(kRequestsEach));
        for (const auto& error : answers)
            EXPECT_TRUE(error.empty() || error == "scripted") << error;
    }
    EXPECT_TRUE(sim.hasHandler(100, 5));
    // The loop ends with a restore, so the standard handler must answer here; "scripted" would
    // mean the replacement had survived.
    EXPECT_EQ(errorOf(post(body).body), "");
}

TEST(BrokerSimulatorTest, ListensOnLoopbackOnly)
{
    BrokerSimulator first;
    ASSERT_TRUE(first.start());
    EXPECT_EQ(first.address(), "127.0.0.1:" + std::to_string(first.port()));
    BrokerSimulator second;
    // Starting on an occupied port reports failure, and the same object can still be started
    // later, once the port is free.
    EXPECT_FALSE(second.start(first.port())); // taken
    // Noted before the stop, so the second server can ask for the very port that was just given
    // up.
    int port = first.port();
    first.stop();
    EXPECT_FALSE(first.isRunning());
    ASSERT_TRUE(second.start(port));
    auto reply = HTTPClient::synchronousGet("http://" + second.address() + "/", 5);
    EXPECT_EQ(reply.statusCode, 404); // the server speaks POST only
}


// A stopped server ends the connections its clients keep open and answers nothing more: the client's next
// request finds its kept connection gone and is refused at once, instead of being answered over it or left
// waiting on it until it times out.
TEST(BrokerSimulatorTest, AfterAStopTheClientIsRefusedAtOnceNotAnsweredOverAKeptConnection)
{
    BrokerSimulator sim;
    ASSERT_TRUE(sim.start());
    const int port = sim.port();
    const std::string url = "http://" + sim.address() + "/";
    auto send = [&] {
        auto request = HTTPRequest::requestWithURL(url);
        request->setTimeOutSeconds(KAVNetwork::kRequestTimeoutSeconds);
        // Shared with both blocks, so the flag stays valid even if the wait gives up and this
        // function returns before the request ends.
        auto done = std::make_shared<bool>(false);
        request->setCompletionBlock([done](const std::shared_ptr<HTTPRequest>&) { *done = true; });
        request->setFailedBlock([done](const std::shared_ptr<HTTPRequest>&) { *done = true; });
        request->startAsynchronous();
        // Past the request's own time-out: one left unanswered ends as timed out.
        EXPECT_TRUE(runMainLoopUntil([&] { return *done; }, 2 * KAVNetwork::kRequestTimeoutSeconds));
        return request;
    };
    EXPECT_EQ(send()->responseStatusCode(), 404); // the server speaks POST only
    // Without a connection that really is kept, the refusal further down would say nothing about
    // how the server closes one.
    bool kept = false;
    forEachConnection([&](int, int, int remotePort) { return kept = remotePort == port; });
    ASSERT_TRUE(kept) << "the client keeps its connection for the next request";

    sim.stop();
    // The port stays taken, never listening, so that no server of a test running beside this one answers.
    int holder = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    // Allows the bind although connections just closed on this port may still linger in the
    // system's tables.
    setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Ports and addresses go into the structure in network byte order, hence htons() and htonl().
    address.sin_port = htons(port);
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Sent while the socket holds the port. It is bound but never listens, so a connection attempt
    // is refused.
    auto refused = send();
    close(holder);
    ASSERT_TRUE(refused->error()) << refused->responseStatusCode();
    // Tells a refusal from a time-out: a request left hanging would also end with an error, but of
    // another type.
    EXPECT_EQ(refused->error()->code, ConnectionFailureErrorType) << refused->error()->domain;
    HTTPClient::resetForTesting();
}

TEST_F(SimTest, AdvertListCarriesReleaseDatesAndTheNewsAdvert)
{
    std::string base = "http://" + sim.address();
    auto reply = HTTPClient::synchronousGet(base + "/GetData.ashx/GetAppData?pageindex=1&pagesize=100", 5);
    auto json = NSJSONSerialization::JSONObjectWithData(reply.body);
    ASSERT_TRUE(json);
    const Value& data = (*json)["Data"];
    ASSERT_EQ(data["OtherAdList"].size(), 2u);
    EXPECT_EQ(data["OtherAdList"][1]["release_date"].toString(), sim.content().releaseDate);
    const Value& news = data["NewsAdList"][0];
    EXPECT_EQ(news["FSpaceid"].toInt(), 1);
    // The two advert lists spell this key differently, release_date above and Release_date here,
    // and each is checked in its own spelling.
    EXPECT_EQ(news["Release_date"].toString(), sim.content().releaseDate);
    // Fetches the address given in the list itself, so the link must really lead to a picture and
    // not just look right.
    auto picture = HTTPClient::synchronousGet(news["CloudUrl"].toString(), 5);
    EXPECT_EQ(picture.statusCode, 200);
    EXPECT_GT(picture.body.size(), 100u);
    // Beside the link advert, a fund advert that leads into fund trading.
    const Value& fund = data["NewsAdList"][1];
    EXPECT_FALSE(news["fundflag"].toBool());
    EXPECT_TRUE(fund["fundflag"].toBool());
    EXPECT_EQ(fund["fundcode"].toString(), SimContentServer::kAdvertFundCode);
    // It leads to a purchase ("点击即可申购", any type but 0) of a fund the desk sells open for purchase.
    EXPECT_NE(fund["fundtype"].toInt(), 0);
    const auto sold = sim.fundDesk().fund(SimContentServer::kAdvertFundCode, Clock::current().now());
    // Has to hold before the fund is dereferenced below; a code unknown to the desk ends the test
    // here.
    ASSERT_TRUE(sold);
    EXPECT_EQ(sold->status, 2);
    EXPECT_EQ(HTTPClient::synchronousGet(fund["CloudUrl"].toString(), 5).statusCode, 200);
}


// First proves that two readers can overlap, then that a handler registered without that
// permission does not overlap them. One mutex guards the counters throughout.
TEST_F(SimTest, MarketRepliesRunBesideEachOtherAndEveryOtherFunctionAlone)
{
    std::string session = login();
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0, aloneSawOthers = 0;
    bool met = false;
    // Two market readers of different services, each waiting for the other to be under way at the same
    // time: run one at a time, neither would ever see the other.
    auto meeting = [&](const SimRequest&) {
        std::unique_lock lock(mutex);
        // The first handler makes this 1 and waits; the second makes it 2 and sets met. The flag
        // stays set, so the first still sees the meeting if it wakes after the second has left.
        if (++inside == 2)
            met = true;
        changed.notify_all();
        // Waiting gives up the mutex, which lets the other handler in. The limit of 60 seconds
        // turns a server that runs them in turn into an "alone" error instead of a hang.
        bool sawTheOther = changed.wait_for(lock, std::chrono::seconds(60), [&] { return met; });
        --inside;
        return sawTheOther ? SimReply() : SimReply::error("alone");
    };
    // The last argument lets a handler run beside others; 100/5 below is registered without it.
    sim.setHandler(31000, 4, meeting, true);
    sim.setHandler(31000, 2, meeting, true);
    std::string quotes = plainBody("tc_mfuncno=31000&tc_sfuncno=4", session);
    std::string kLines = plainBody("tc_mfuncno=31000&tc_sfuncno=2", session);
    {
        std::vector<std::string> errors(2);
        std::thread first([&] { errors[0] = errorOf(post(quotes).body); });
        std::thread second([&] { errors[1] = errorOf(post(kLines).body); });
        first.join();
        second.join();
        EXPECT_EQ(errors, (std::vector<std::string> { "", "" }));
    }

    // A function that may change a book runs while nothing else does, however the requests interleave.
    auto reader = [&](const SimRequest&) {
        {
            // The lock covers only the counting. Held during the yields as well, it would keep
            // other handlers from looking at the counter while a reader is inside.
            std::lock_guard lock(mutex);
            ++inside;
        }
        for (int i = 0; i < 50; ++i)
            std::this_thread::yield();
        std::lock_guard lock(mutex);
        --inside;
        return SimReply();
    };
    sim.setHandler(31000, 4, reader, true);
    sim.setHandler(31000, 2, reader, true);
    sim.setHandler(100, 5, [&](const SimRequest&) {
        std::lock_guard lock(mutex);
        // Any count but zero means that a reader had entered and not yet left while this function
        // was running.
        if (inside != 0)
            ++aloneSawOthers;
        return SimReply();
    });
    std::string change = plainBody("tc_mfuncno=100&tc_sfuncno=5", session);
    std::vector<std::thread> threads;
    // Two threads for each body with 20 posts apiece: 120 requests, 40 of them the function that
    // must run alone.
    for (const std::string* body : { &quotes, &kLines, &change, &quotes, &kLines, &change }) {
        // The pointer is captured by value because the loop variable changes with each round; the
        // strings it points to outlive the threads.
        threads.emplace_back([&, body] {
            httplib::Client client("127.0.0.1", sim.port());
            client.set_keep_alive(true);
            client.set_read_timeout(120, 0);
            for (int i = 0; i < 20; ++i)
                client.Post("/", *body, "application/octet-stream");
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(aloneSawOthers, 0);
}

}
