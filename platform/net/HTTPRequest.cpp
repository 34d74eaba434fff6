/*
 * Holds what a request sends and turns a finished response into its final state. Asynchronous
 * starts and cancels go through the shared client, which later calls complete(); a synchronous
 * start blocks and fires no callbacks.
 */
#include "platform/net/HTTPRequest.h"

#include "platform/net/HTTPClient.h"

std::shared_ptr<HTTPRequest> HTTPRequest::requestWithURL(std::string url)
{
    return std::make_shared<HTTPRequest>(std::move(url));
}

void HTTPRequest::addRequestHeader(std::string name, std::string value)
{
    m_headers.emplace_back(std::move(name), std::move(value));
}

void HTTPRequest::appendPostData(const Bytes& data)
{
    m_postBody.insert(m_postBody.end(), data.begin(), data.end());
    // Only a GET is switched, so a method set earlier, such as PUT, stays.
    if (m_method == "GET")
        m_method = "POST";
}

void HTTPRequest::setPostBody(Bytes body)
{
    m_postBody = std::move(body);
    if (m_method == "GET")
        m_method = "POST";
}

void HTTPRequest::startAsynchronous()
{
    HTTPClient::shared().start(shared_from_this());
}

bool HTTPRequest::startSynchronous()
{
    m_state = State::Executing;
    m_cancelled = false;
    m_response = HTTPClient::sendSynchronousRequest(*this);
    m_state = m_response.error ? State::Failed : State::Finished;
    return !m_response.error;
}

void HTTPRequest::cancel()
{
    HTTPClient::shared().cancel(*this);
}

void HTTPRequest::complete(HTTPResponse response)
{
    m_response = std::move(response);
    m_state = m_response.error ? State::Failed : State::Finished;
    // Keeps the request alive while the callback runs, even if that lets go of the last other
    // reference.
    auto self = shared_from_this();
    // The callbacks may hold the request's owner: release them once delivered.
    Callback callback = m_response.error ? std::move(m_failed) : std::move(m_completion);
    // Both are gone before the call, so a request started again needs its callbacks set anew.
    m_completion = nullptr;
    m_failed = nullptr;
    if (callback)
        callback(self);
}
