#pragma once
// The social-network sign-in manager. Only its start is part of the start-up, and it does nothing:
// signing in needs protected storage for the access token, which this platform does not offer, and
// nothing in the game signs in.

/// Static manager of the social-network sign-in.
class MyFaceBookManager {
public:
    MyFaceBookManager() = delete;

    /// The start-up's call: nothing to start.
    static void Start() {}
};
