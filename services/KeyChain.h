#pragma once
// An empty class of the framework's save layer; nothing creates it.

/// No fields and no operations.
class KeyChain {};
