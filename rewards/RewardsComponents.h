#pragma once
// Registers the template component types of the reward presentation.

/// Call before loading templates that use them, after RegisterFoundationComponents().
void RegisterRewardsComponents();
