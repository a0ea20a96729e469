// The app library; its sources arrive with the app issues.
