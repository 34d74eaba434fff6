#pragma once
// Talks to an in-process BrokerSimulator over real HTTP with request bodies written out by hand.
#include "network/KAVCoder.h"
#include "network/KAVTCRS.h"
#include "platform/net/HTTPClient.h"
#include "sim/BrokerSimulator.h"

#include <gtest/gtest.h>

#include <string>

class SimTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.start()); }
    void TearDown() override { sim.stop(); }

    // Requests go to `sim` unless a test points `server` at another simulator.
    std::string url() const { return "http://" + (server ? server : &sim)->address() + "/"; }

    // The reply is waited for however busy the machine is: a first request of a day works out every
    // instrument's path, which takes seconds under a sanitizer on a loaded machine.
    HTTPResponse post(const std::string& body)
    {
        return HTTPClient::synchronousPost(url(), Bytes(body.begin(), body.end()),
            { { "User-Agent", "KAV-IPhone 1.0" } }, 120);
    }

    static std::string head(bool encrypted, const std::string& session)
    {
        std::string text = std::string("tc_service=300&tc_isunicode=1&TC_ENCRYPT=") + (encrypted ? "36" : "0");
        if (!session.empty())
            text += "&TC_SESSION={" + session + "}";
        return text;
    }

    // A plain body: head, the request's own text, the common parameters.
    static std::string plainBody(const std::string& text, const std::string& session, bool compress = false)
    {
        return head(false, session) + "&" + text + "&softName=iphone-4.0&sysVer=4.0.1&hwID=000000000000000&netaddr="
            + (compress ? "&supportCompress=18" : "");
    }

    // An encrypted body: the clear "tc_" pieces, then the length and envelope of the data text.
    static std::string encryptedBody(const std::string& clear, const std::string& data, const std::string& session)
    {
        return head(true, session) + "&" + clear + "&TC_REQLENGTH=" + std::to_string(data.size())
            + "&TC_REQDATA=" + KAVCoder::encryptString(data);
    }

    // Logs in with this process's session key; the session text.
    std::string login()
    {
        auto reply = post(plainBody("TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=" + KAVCoder::encodePrivateKeyWithRSA()
                + "&loginType=0", ""));
        auto sets = KAVTCRS::buildMuTableTCRSWithData(reply.body);
        if (sets.empty() || sets[0]->isError())
            return "";
        sets[0]->fetchFirst();
        return sets[0]->toStringWithFieldName("session").value_or("");
    }

    // The body as the client would hand it on: decrypted, then uncompressed, as the "Etag" says.
    static std::optional<Bytes> unpack(const HTTPResponse& reply)
    {
        auto etag = reply.header("Etag");
        if (!etag)
            return std::nullopt;
        Bytes body = reply.body;
        auto parts = componentsOf(*etag);
        if (parts.size() > 3 && parts[3] == "36") {
            auto plain = KAVCoder::decryptData(body);
            if (!plain)
                return std::nullopt;
            body = *plain;
        }
        if (parts.size() > 2 && parts[2] == "18") {
            auto plain = KAVCoder::uncompressData(body);
            if (!plain)
                return std::nullopt;
            body = *plain;
        }
        return body;
    }

    static std::vector<std::string> componentsOf(const std::string& etag)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t comma; (comma = etag.find(',', start)) != std::string::npos; start = comma + 1)
            parts.push_back(etag.substr(start, comma - start));
        parts.push_back(etag.substr(start));
        return parts;
    }

    static std::string errorOf(const Bytes& body)
    {
        auto sets = KAVTCRS::buildMuTableTCRSWithData(body);
        if (sets.empty() || !sets[0]->isError())
            return "";
        sets[0]->fetchFirst();
        return sets[0]->getError().value_or("");
    }

    BrokerSimulator sim;
    BrokerSimulator* server { nullptr };
};
