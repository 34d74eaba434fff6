#pragma once
// Trade passwords and session strings leave memory when the user logs out of trading or switches
// servers (the sessions belong to the server left behind). Main thread only.

// Removes from the session store the passwords and session strings of the normal and the credit
// account and of the credit account's collateral login, with their account record sets.
void clearTradeSecrets();
