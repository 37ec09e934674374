namespace iaido {}
