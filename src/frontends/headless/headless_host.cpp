// The headless frontend: virtual clock, scripts, screenshots and state dumps.
