#pragma once
// What the cash product's container asks of the form pages of its tabs 1-4 (registration,
// modification, termination, reserved withdrawal), which it reaches by class name: before each request
// of a chosen tab the page is told to start over from its first step. Main thread only.

class RMQTLCCPTabPage {
public:
    virtual ~RMQTLCCPTabPage() = default;
    virtual void freshStatus() { }
};
