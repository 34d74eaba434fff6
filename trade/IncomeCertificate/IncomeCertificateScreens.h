#pragma once
// Registers the income-certificate pages, which the NEEQ pager makes by class name. Main thread only.

void registerIncomeCertificateScreens();
