// The window frontend.
